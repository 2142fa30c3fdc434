#!/usr/bin/env python3
"""Games played on the game's web page in a real browser, as a player plays them: the page
opened on a phone, ready to type, its field never moved; a game won with refused lines on
the way; a game lost on a phone, which shows the code and all of its end; the final Enter,
held, and the new game that only the next Enter or a tap on New game starts; guesses typed
wherever the player clicked (clicked as iOS Safari taps, too), or with nothing focused, while
Space still scrolls the page, a link or a button that the keyboard reached keeps its keys and
a selection made to copy stays.

Usage: play_test.py ENGINE PAGE_FOLDER SCREENSHOT_FOLDER [unittest options], as every test
program of the page (harness/page.py says more); each test runs on the page opened from its
file and from a server.
"""

import unittest

from harness import page
from harness.facts import ENDED, FIRST_WAIT_MARK, GAME_OVER_STATUS, WAITING
from harness.game import NEVER_DRAWN, is_valid_code
from harness.page import (
    ENTER_BUTTON,
    FIELD,
    NEW_GAME_BUTTON,
    PHONE,
    SCREEN,
    STATUS,
    utf16_length,
)
from harness.transcript import SOLVED, WELCOME, Transcript, feedback, prompt
from selenium.webdriver.common.keys import Keys

# Lines the game refuses, as a player may type them: letters, digits of other scripts,
# emoji (beyond what a simulated key carries, so typed as an input method commits text).
REFUSED_LINES = [
    "",
    "abcd",
    "12a4",
    "0123",
    "1123",
    "12345",
    " 1234",
    "\u0661\u0662\u0663\u0664",
    "\uff11\uff12\uff13\uff14",
    "\U0001f600",
    "1\U0001f600",
]

# Where a player clicks, and what is there: the title (its version a span of its own), the
# intro (its marks code of their own), the console's screen (a block of its lines) and where
# nothing is.
CLICKED = {
    "title": {"h1", "span"},
    "intro": {"p", "code", "span"},
    "console": {"div"},
    "empty": {"html", "body"},
}
MANUAL_LINK = "Manual"


class Played:
    def test_page_opens_ready_to_type_on_a_phone(self):
        self.open_page(PHONE)
        self.assertEqual(self.focused_id(), FIELD)
        self.assert_field_never_moved()
        self.assert_field_always_named()
        self.assertEqual(self.attribute(FIELD, "inputmode"), "numeric")
        self.assertTrue(
            self.is_displayed(ENTER_BUTTON),
            "a number pad without Enter needs the page's own",
        )
        self.assertEqual(self.browser.accessible_name(FIELD), prompt(1).strip())
        self.assertEqual(self.last_said(), WELCOME.splitlines() + [prompt(1).strip()])
        self.assertEqual(len(self.call("page.markTimes", FIRST_WAIT_MARK)), 1)
        self.assert_no_sideways_scroll()

    def test_won_game_with_refused_lines_on_the_way(self):
        code = self.code()
        transcript = self.open_page()
        # (keys typed, line they make): Backspace edits the line before it is sent.
        steps = [(line, line) for line in REFUSED_LINES[:4]]
        steps += [(NEVER_DRAWN[0] + "9" + Keys.BACKSPACE, NEVER_DRAWN[0])]
        steps += [(line, line) for line in REFUSED_LINES[4:]]
        for keys, line in steps:
            self.type_line(line, keys)
            transcript.line(line, code)
            self.wait_for_screen(transcript.text, WAITING)
            if line == NEVER_DRAWN[0]:
                self.assert_marks_said(feedback(line, code).strip(), prompt(2).strip())
        # The page's own Enter button, for a number pad that has none.
        self.browser.type_into(FIELD, code)
        self.browser.click(ENTER_BUTTON)
        transcript.line(code, code)
        self.wait_for_screen(transcript.text, WAITING)
        self.assertTrue(transcript.text.endswith(SOLVED))
        self.assertEqual(self.focused_id(), FIELD)
        self.end_game(transcript)
        self.assertEqual(self.focused_id(), NEW_GAME_BUTTON)
        self.wait_until(lambda: GAME_OVER_STATUS in self.text_of(STATUS), "the status of the end")

    def test_lost_game_shows_the_code_and_all_of_its_end_on_a_phone(self):
        transcript = self.open_page(PHONE)
        code = self.lose_game()
        self.assertTrue(is_valid_code(code), code)
        for line in NEVER_DRAWN:
            transcript.line(line, code)
        self.wait_for_screen(transcript.text, WAITING)
        self.end_game(transcript)
        self.assertEqual(self.focused_id(), NEW_GAME_BUTTON)
        # The game's end, from the last guess on, the button and the status that come with
        # it, all of it on the phone's screen.
        self.wait_until(lambda: GAME_OVER_STATUS in self.text_of(STATUS), "the status of the end")
        end = transcript.text[transcript.text.rindex(NEVER_DRAWN[-1]) :]
        self.assertEqual(self.off_screen(utf16_length(end), [NEW_GAME_BUTTON, STATUS]), [])

    def test_final_enter_ends_the_game_and_only_the_next_starts_a_new_one(self):
        code = self.code()
        transcript = self.open_page()
        self.type_line(code)
        transcript.line(code, code)
        self.wait_for_screen(transcript.text, WAITING)
        # The final Enter is held down past the game's end, and repeats on the button that
        # has the focus by then: none of that is a new Enter.
        self.watch_repeats()
        self.browser.hold_enter()
        self.wait_until(lambda: self.state() == ENDED, "the game to end")
        self.assertEqual(self.focused_id(), NEW_GAME_BUTTON)
        self.browser.repeat_enter()
        self.browser.release_enter()
        # Once the page has had the key let go, it has handled every repeat before it.
        self.wait_until(lambda: self.releases() > 0, "the page to see Enter let go")
        self.assertGreater(self.repeats(), 0, "the held Enter never repeated")
        transcript.final_enter()
        self.wait_for_screen(transcript.text, ENDED)
        self.assertEqual(self.focused_id(), NEW_GAME_BUTTON)
        for start_next_game in (self.press_enter, self.click_new_game):
            with self.subTest(start_next_game.__name__):
                self.watch_host()
                start_next_game()
                transcript = Transcript()
                self.wait_for_screen(transcript.text, WAITING)
                self.assertEqual(self.focused_id(), FIELD)
                self.assertEqual(self.host_calls(), {"run": 1})
                # A game of its own: its own count of guesses, the held clock's code again.
                self.type_line(code)
                transcript.line(code, code)
                self.wait_for_screen(transcript.text, WAITING)
                self.end_game(transcript)

    def test_typing_reaches_the_game_wherever_the_player_clicked(self):
        code = self.code()
        transcript = self.open_page()
        guesses = iter(NEVER_DRAWN)
        # Clicked as iPhones tap: a click that reaches no listener of the page's parts is lost.
        self.call("browser.clickAsOnIOS", True)
        for place, there in CLICKED.items():
            with self.subTest(clicked=place):
                x, y, hit = self.call("look.spot", place)
                self.assertIn(hit, there)
                self.browser.click_at(x, y)
                # A phone's keyboard opens only for the field's focus.
                self.wait_until(lambda: self.focused_id() == FIELD, "the field's focus")
                guess = next(guesses)
                self.browser.type_keys(guess + Keys.ENTER)
                transcript.line(guess, code)
                self.wait_for_screen(transcript.text, WAITING)
        self.call("browser.clickAsOnIOS", False)
        # With nothing focused, the keys go to the field all the same, and Enter sends the
        # line that the field holds; Space is left to scroll the page.
        self.call("look.blur")
        self.browser.type_keys(Keys.SPACE)
        self.assertNotEqual(self.focused_id(), FIELD, "Space taken by the field")
        self.assertEqual(self.field_value(), "")
        guess = next(guesses)
        self.browser.type_keys(guess)
        self.call("look.blur")
        self.browser.type_keys(Keys.ENTER)
        transcript.line(guess, code)
        self.wait_for_screen(transcript.text, WAITING)
        # A link or a button that a keyboard user moved to keeps the focus, and its keys.
        for control in (self.call("browser.linkId", MANUAL_LINK), ENTER_BUTTON):
            with self.subTest(focused=control):
                self.call("browser.focus", control)
                self.browser.type_keys(next(guesses))
                self.assertEqual(self.focused_id(), control)
                self.assertEqual(self.field_value(), "")
        # Text selected with the mouse, to copy it, stays selected (WebKitGTK takes in the
        # line feed before a line selected from its first character).
        line = WELCOME.splitlines()[1]
        self.browser.drag(*self.call("look.textEnds", SCREEN, line))
        self.assertEqual(self.call("look.selected").strip(), line)
        self.assertNotEqual(self.focused_id(), FIELD)


class FromFile(Played, page.FromFile, unittest.TestCase):
    pass


class FromServer(Played, page.FromServer, unittest.TestCase):
    pass


if __name__ == "__main__":
    page.main()
