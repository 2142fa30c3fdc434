#!/usr/bin/env python3
"""The game's web page, played in a real browser as a player would.

Usage: page_test.py ENGINE PAGE_FOLDER SCREENSHOT_FOLDER [unittest options]

ENGINE is chromium, firefox or webkit (browsers.py drives each). PAGE_FOLDER is the page as
shipped, unpacked (index.html, its scripts, its game as quorvane.wasm and as the script
quorvane-game.js, its style, icons, manifest and service worker, the manual, the licence).
Every test runs twice: on the page opened from its file, as by a double-click, and from a
static server on 127.0.0.1. Screenshots, phone-sized and desktop-wide, light and dark, go to
SCREENSHOT_FOLDER, named by engine. app_test.py tests what the page is over http alone: an
app.

What an engine cannot do is skipped there, with the reason; doc/browser-tests.md says how
that path is tested instead.
"""

import pathlib
import re
import shutil
import sys
import tempfile
import time
import unittest

from harness import browsers, game
from harness.browser import PAGE_SCRIPTS
from harness.facts import (
    ENDED,
    FILE,
    FIRST_WAIT_MARK,
    GAME_OVER_STATUS,
    NEW_GAME_GRACE_SECONDS,
    NO_MARKS_SAID,
    WAITING,
)
from harness.server import SERVED_FOLDER, Site
from harness.wait import WAIT_SECONDS, wait_until
from harness.game import (
    CODE_LENGTH,
    MAX_GUESSES,
    NEVER_DRAWN,
    REVEAL_PREFIX,
    clock_script,
    is_valid_code,
)
from selenium.webdriver.common.keys import Keys

# How long a test watches for something that must not happen.
SETTLE_SECONDS = 0.5
# How much longer than the page's grace after a game's end a test waits to tap New game.
NEW_GAME_GRACE_MARGIN_SECONDS = 0.1
# How soon a line typed after a pasted megabyte must be answered, and the longest the page
# may stop answering while the game reads a paste: laying a megabyte out takes a moment, and
# longer on a busy machine, but a page that lays its whole screen out again at each line
# stops for a minute and more.
RESPONSIVE_SECONDS = 30
MAX_STALL_SECONDS = 20
STALL_PROBE_MS = 20

PHONE = (360, 740)
DESKTOP = browsers.DESKTOP_SIZE
# The narrowest screen the page is made for, and where its style for narrow screens ends
# (web/quorvane.css). Between the two the page is laid out at each width by holding its root
# to it, in a view as narrow as the engine's window allows: no rule of the style reads the
# view's width there, so the lines break as on a screen of that width.
NARROWEST = (320, 740)
NARROW_SCREEN_WIDTH = 480
SCHEMES = ("light", "dark")
PAPER = "rgb(244, 239, 226)"  # the light background of page and manual alike
# What a control's edge needs against what is beside it, by WCAG 1.4.11.
NON_TEXT_CONTRAST = 3.0

# The page's parts and states, as web/index.html.in and web/console/ name them.
FIELD = "line"
SCREEN = "screen"
PROMPT = "prompt"
ENTER_BUTTON = "send"
NEW_GAME_BUTTON = "again"
STATUS = "status"
SPOKEN = "spoken"
PANEL = "console"
# Where the engine tells no console errors, the page's copy notes those its scripts report.
ERRORS_NOTED = PAGE_SCRIPTS / "errors-noted.js"

# The game's texts as the screen shows them.
WELCOME = "".join(line + "\n" for line in game.WELCOME)
INVALID = game.INVALID + "\n"
PRESS_ENTER = "\n" + game.PRESS_ENTER
SOLVED = game.SOLVED + "\n" + PRESS_ENTER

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
    "\U0001F600",
    "1\U0001F600",
]
MEGABYTE = "1234567890" * 100_000
MANY_LINES = "1\n" * 100_000


def prompt(guess_number):
    return game.prompt(guess_number) + " "


def feedback(guess, code):
    in_place, elsewhere = game.marks(guess, code)
    return "+" * in_place + "-" * elsewhere + "\n"


def game_over(code):
    return "".join(
        ["\n"]
        + [line + "\n" for line in game.GAME_OVER]
        + [REVEAL_PREFIX + code + "\n", PRESS_ENTER]
    )


def revealed_code(screen):
    return screen[screen.rindex(REVEAL_PREFIX) + len(REVEAL_PREFIX) :][:CODE_LENGTH]


def utf16_length(text):
    """The length of text as JavaScript counts it."""
    return len(text.encode("utf-16-le")) // 2


def relative_luminance(colour):
    def linear(channel):
        channel /= 255
        return channel / 12.92 if channel <= 0.03928 else ((channel + 0.055) / 1.055) ** 2.4

    red, green, blue = (linear(channel) for channel in colour)
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def contrast(first, second):
    lighter, darker = sorted(map(relative_luminance, (first, second)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


def rgb(css_colour):
    return tuple(int(part) for part in re.findall(r"[0-9]+", css_colour)[:3])


class Transcript:
    """What the screen should show: what the game writes, each line sent echoed after its
    prompt."""

    def __init__(self):
        self.parts = [WELCOME, prompt(1)]
        self.guess_number = 1

    @property
    def text(self):
        return "".join(self.parts)

    def line(self, line, code):
        self.parts.append(line + "\n")
        if not is_valid_code(line):
            self.parts += [INVALID, prompt(self.guess_number)]
        elif line == code:
            self.parts.append(SOLVED)
        else:
            self.parts.append(feedback(line, code))
            self.guess_number += 1
            self.parts.append(
                prompt(self.guess_number) if self.guess_number <= MAX_GUESSES else game_over(code)
            )

    def final_enter(self):
        self.parts.append("\n")


class PageDriver:
    """The page at base_url, as the tests open, play and watch it: the browser, the page's
    parts, every test's closing checks."""

    engine = None
    shipped = None  # the page as shipped
    shots = None
    known_code = None  # every game on the held clock draws the same code

    @classmethod
    def setUpClass(cls):
        cls.copies = tempfile.mkdtemp(prefix="quorvane-page-")
        cls.browser = browsers.open_browser(cls.engine)
        try:
            cls.clock_preloaded = cls.browser.preload("")
            cls.browser.forget_preloads()
            cls.page = (
                cls.shipped
                if cls.clock_preloaded
                else game.copy_with_clock(
                    cls.shipped, pathlib.Path(cls.copies), ERRORS_NOTED.read_text()
                )
            )
            cls.open_site()
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        try:
            cls.browser.quit()
        finally:
            shutil.rmtree(cls.copies, ignore_errors=True)
            cls.close_site()

    @classmethod
    def open_site(cls):
        pass

    @classmethod
    def close_site(cls):
        pass

    def setUp(self):
        self.browser.console_errors()
        self.browser.requested_urls()
        self.server_log_seen = self.server_log_length()

    def tearDown(self):
        # Whatever a test did, the browser logged no error and asked for nothing outside the
        # page's folder, favicons included.
        errors = self.console_errors()
        requested = self.browser.requested_urls() or []
        outside = [url for url in requested if not self.in_folder(url)]
        outside += self.refused_by_server()
        self.browser.forget_preloads()
        self.browser.reset_view()
        self.assertEqual(errors, [], "console errors")
        self.assertEqual(outside, [], "requests outside the page's folder")

    # --- the browser ----------------------------------------------------------------------

    def call(self, name, *args):
        return self.browser.call(name, *args)

    def console_errors(self):
        if self.browser.reports_console:
            return self.browser.console_errors()
        # Those the page's copy noted, on the page open now.
        return self.call("page.errorsNoted")

    def server_log_length(self):
        return 0

    def refused_by_server(self):
        return []

    def in_folder(self, url):
        # Inline data is no request to anywhere, and no page can load the browser's own
        # pages (its start page's loads show in the log).
        return url.startswith(
            (self.base_url, "data:", "blob:", "chrome:", "chrome-untrusted:", "about:")
        )

    def skip_unless(self, able, why):
        if not able:
            self.skipTest(f"{self.engine}: {why}")

    def url(self, name):
        return self.base_url + name

    def set_view(self, size, scheme):
        """Sizes the view as told, or as near as the engine's window allows; returns the
        size it has."""
        return self.browser.set_view(size, scheme, phone=size[0] < DESKTOP[0])

    def open_page(self, size=DESKTOP, scheme=SCHEMES[0]):
        """Opens the game on the held clock, and waits for its first prompt."""
        self.browser.forget_preloads()
        if self.clock_preloaded:
            self.browser.preload(clock_script())
        self.view = self.set_view(size, scheme)
        self.browser.go(self.url(FILE["page"]))
        transcript = Transcript()
        self.wait_for_screen(transcript.text, WAITING)
        return transcript

    # --- the page -------------------------------------------------------------------------

    def is_displayed(self, element_id):
        return self.call("page.isDisplayed", element_id)

    def attribute(self, element_id, name):
        return self.call("page.attribute", element_id, name)

    def text_of(self, element_id):
        return self.call("page.innerText", element_id)

    def screen(self):
        return self.call("page.screen", SCREEN, PROMPT)

    def state(self):
        return self.call("page.state")

    def focused_id(self):
        return self.call("page.focusedId")

    def field_value(self):
        return self.call("page.value", FIELD)

    def wait_until(self, condition, what):
        if not wait_until(condition):
            self.fail(f"waited {WAIT_SECONDS} s for {what}")

    def wait_for_screen(self, expected, state):
        """Waits, bounded, for the screen to hold as much as expected in the given state,
        then compares it byte for byte."""
        awaited = [state, utf16_length(expected)]
        # Waited for, bounded; if in vain, the comparison tells what the screen shows instead.
        wait_until(lambda: self.call("page.screenState", SCREEN, PROMPT) == awaited)
        self.assertEqual(self.screen(), expected)
        self.assertEqual(self.state(), state)

    def type_line(self, line, keys=None):
        """Types keys (the line itself unless told) into the field and presses Enter, with
        real key events; characters beyond what a key event carries are committed as an
        input method commits them."""
        keys = line if keys is None else keys
        if all(ord(c) < 0x10000 for c in keys):
            self.browser.type_into(FIELD, keys + Keys.ENTER)
        else:
            self.browser.commit_text(keys)
            self.browser.type_into(FIELD, Keys.ENTER)

    def press_enter(self):
        self.browser.press_enter()

    def click_new_game(self):
        # A tap just after the end is taken for a second tap on the Enter button it replaced.
        time.sleep(NEW_GAME_GRACE_SECONDS + NEW_GAME_GRACE_MARGIN_SECONDS)
        self.browser.click(NEW_GAME_BUTTON)

    def paste(self, text):
        """Pastes text into the focused field through the clipboard, with Ctrl+V."""
        self.browser.paste(text)

    def lose_game(self):
        """Plays ten guesses that never win, and returns the code the game then shows."""
        for line in NEVER_DRAWN:
            self.type_line(line)
        self.wait_until(
            lambda: REVEAL_PREFIX in self.screen() and self.state() == WAITING,
            "the game to be lost",
        )
        return revealed_code(self.screen())

    def code(self):
        """The code every game on the held clock draws."""
        if PageDriver.known_code is None:
            self.open_page()
            PageDriver.known_code = self.lose_game()
        return PageDriver.known_code

    def watch_host(self):
        """Counts the games the page runs from now on. The host may be frozen, so it is
        watched through a stand-in of its own."""
        self.call("watch.watchHost")

    def host_calls(self):
        return self.call("watch.hostCalls")

    def watch_stalls(self):
        """Notes, from now on, the longest time the page's own timers were held up."""
        self.call("watch.watchStalls", STALL_PROBE_MS)

    def longest_stall(self):
        return self.call("watch.longestStall") / 1000

    def assert_no_sideways_scroll(self):
        width, visible = self.call("look.widths")
        self.assertLessEqual(width, visible, "the page scrolls sideways")

    def watch_repeats(self):
        """Counts, from now on, the repeats of a held key that reach the page."""
        self.call("watch.watchRepeats")

    def last_said(self):
        """What the live region announced last, a line at a time."""
        return self.call("page.lastSaid", SPOKEN)

    def assert_marks_said(self, marks, next_prompt):
        """The live region said the marks in words, then the prompt, and nothing older."""
        said = self.last_said()
        self.assertEqual(said[1:], [next_prompt])
        if marks:
            self.assertRegex(said[0], r"^%s \(.+\)$" % re.escape(marks))
        else:
            self.assertEqual(said[0], NO_MARKS_SAID)

    def save_shot(self, what, size, scheme):
        self.shots.mkdir(parents=True, exist_ok=True)
        name = "%s-%s-%s-%dx%d-%s.png" % (self.engine, self.way, what, size[0], size[1], scheme)
        self.browser.screenshot(self.shots / name)


class PagePlayed(PageDriver):
    """The tests, on the page at base_url; mixed into one TestCase for each way to open it."""

    # --- the tests ------------------------------------------------------------------------

    def test_page_opens_ready_to_type_on_a_phone(self):
        self.open_page(PHONE)
        self.assertEqual(self.focused_id(), FIELD)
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
        self.browser.type_into(FIELD, Keys.ENTER)
        transcript.final_enter()
        self.wait_for_screen(transcript.text, ENDED)
        self.assertEqual(self.focused_id(), NEW_GAME_BUTTON)
        self.wait_until(lambda: GAME_OVER_STATUS in self.text_of(STATUS), "the status of the end")

    def test_lost_game_shows_the_code(self):
        transcript = self.open_page()
        code = self.lose_game()
        self.assertTrue(is_valid_code(code), code)
        for line in NEVER_DRAWN:
            transcript.line(line, code)
        self.wait_for_screen(transcript.text, WAITING)
        self.browser.type_into(FIELD, Keys.ENTER)
        transcript.final_enter()
        self.wait_for_screen(transcript.text, ENDED)
        self.assertEqual(self.focused_id(), NEW_GAME_BUTTON)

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
        time.sleep(SETTLE_SECONDS)
        self.assertGreater(self.call("watch.repeats"), 0, "the held Enter never repeated")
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
                self.browser.type_into(FIELD, Keys.ENTER)
                transcript.final_enter()
                self.wait_for_screen(transcript.text, ENDED)

    def test_paste_of_several_lines_sends_each(self):
        code = self.code()
        transcript = self.open_page()
        # (already in the field, pasted, lines sent, left in the field)
        cases = [
            ("", "1062\n1072\n10", ["1062", "1072"], "10"),
            ("10", "82\r\n\r\nab\n", ["1082", "", "ab"], ""),
            ("", "1092\r1302\r", ["1092", "1302"], ""),
            ("9", "87", [], "987"),
        ]
        for before, pasted, sent, left in cases:
            with self.subTest(pasted=pasted):
                self.browser.clear(FIELD)
                self.browser.type_into(FIELD, before)
                self.paste(pasted)
                for line in sent:
                    transcript.line(line, code)
                self.wait_for_screen(transcript.text, WAITING)
                self.assertEqual(self.field_value(), left)

    def test_pasted_megabyte_is_refused_and_the_page_stays_responsive(self):
        code = self.code()
        # A paste that ends without a line break waits in the field for Enter.
        for pasted in (MEGABYTE, MANY_LINES):
            lines = pasted.splitlines()
            with self.subTest(lines=len(lines)):
                transcript = self.open_page(PHONE)
                self.watch_stalls()
                self.paste(pasted)
                if not pasted.endswith("\n"):
                    # The browser itself puts a line without a break in the field, as much
                    # of it as the field holds.
                    lines = [pasted[: self.browser.field_limit]]
                    self.wait_until(
                        lambda: len(self.field_value()) == len(lines[0]),
                        "the paste to reach the field",
                    )
                    self.browser.type_into(FIELD, Keys.ENTER)
                for line in lines:
                    transcript.line(line, code)
                self.wait_for_screen(transcript.text, WAITING)
                self.assertLess(
                    self.longest_stall(),
                    MAX_STALL_SECONDS,
                    "the page stopped answering while the game read the paste",
                )
                self.assertEqual(self.field_value(), "")
                self.assert_no_sideways_scroll()
                started = time.monotonic()
                self.type_line(code)
                transcript.line(code, code)
                self.wait_for_screen(transcript.text, WAITING)
                self.assertLess(
                    time.monotonic() - started,
                    RESPONSIVE_SECONDS,
                    "a line typed after the paste was answered too late",
                )

    def test_links_and_favicons_are_in_the_folder(self):
        self.open_page()
        links = self.call("page.links")
        targets = dict(links)
        self.assertEqual(targets["icon"], self.url(FILE["icon"]))
        self.assertEqual(targets["Manual"], self.url(FILE["manual"]))
        self.assertEqual(targets["Licence"], self.url(FILE["licence"]))
        for name, href in links:
            self.assertTrue(href.startswith(self.base_url), name)
            self.assertTrue((self.page / href[len(self.base_url) :]).is_file(), href)
        self.browser.click_link("Manual")
        self.wait_until(
            lambda: self.browser.current_url() == self.url(FILE["manual"])
            and self.call("page.readyState") == "complete",
            "the manual to open",
        )
        # The manual reads as the page does: its stylesheet, not the browser's defaults.
        self.assertEqual(self.call("look.background"), PAPER)
        # Without an icon of its own, a browser asks the server's root for /favicon.ico.
        self.assertEqual(
            self.call("page.iconHref"),
            self.url(FILE["icon"]),
            "the manual names no favicon",
        )
        self.assert_no_sideways_scroll()

    def test_screenshots_light_and_dark(self):
        code = self.code()
        # Scheme by scheme, as an engine may have to start again to switch.
        for scheme in SCHEMES:
            for size in (PHONE, DESKTOP):
                with self.subTest(size=size, scheme=scheme):
                    transcript = self.open_page(size, scheme)
                    size = self.view
                    for line in ["1234x", NEVER_DRAWN[0], NEVER_DRAWN[4]]:
                        self.type_line(line)
                        transcript.line(line, code)
                    self.wait_for_screen(transcript.text, WAITING)
                    self.browser.type_into(FIELD, "12")
                    self.assert_no_sideways_scroll()
                    self.save_shot("page", size, scheme)
                    self.browser.clear(FIELD)
                    for line in [code, ""]:
                        self.type_line(line)
                    self.wait_until(lambda: self.state() == ENDED, "the game to end")
                    self.save_shot("ended", size, scheme)
                    self.browser.go(self.url(FILE["manual"]))
                    self.assert_no_sideways_scroll()
                    self.save_shot("manual", size, scheme)

    def test_field_underline_stands_out_at_rest(self):
        for scheme in SCHEMES:
            with self.subTest(scheme=scheme):
                self.open_page(scheme=scheme)
                self.call("look.blur")
                underline = self.call("look.style", FIELD, "borderBottomColor")
                panel = self.call("look.style", PANEL, "backgroundColor")
                self.assertGreaterEqual(contrast(rgb(underline), rgb(panel)), NON_TEXT_CONTRAST)

    def test_marks_keep_to_their_words_on_narrow_screens(self):
        # Where a line breaks depends on the fonts' widths: every width of a narrow screen.
        self.open_page((max(NARROWEST[0], self.browser.min_width), NARROWEST[1]))
        self.assert_no_sideways_scroll()
        parted = self.call("look.partedMarks", NARROWEST[0], NARROW_SCREEN_WIDTH)
        self.assertEqual(parted, [], "(width, mark) where a line starts after the mark")


class FromFile(PagePlayed, unittest.TestCase):
    way = "file"

    @classmethod
    def open_site(cls):
        cls.base_url = cls.page.resolve().as_uri() + "/"

    def test_opened_from_its_file_the_page_is_no_app(self):
        # Neither the manifest nor the worker is asked for, which no engine would take from
        # a file (tearDown checks that nothing was logged as an error either).
        self.open_page()
        time.sleep(SETTLE_SECONDS)
        self.assertEqual(self.call("page.manifestLinks"), [])
        self.assertIn(self.url(FILE["gameScript"]), self.call("page.scriptSources"))
        requested = self.browser.requested_urls()
        if requested is not None:
            asked = [
                url
                for url in requested
                if url.endswith((FILE["manifest"], FILE["worker"], FILE["gameWasm"]))
            ]
            self.assertEqual(asked, [])


class FromServer(PagePlayed, unittest.TestCase):
    way = "http"

    @classmethod
    def open_site(cls):
        cls.site = Site(cls.page)
        cls.base_url = cls.site.base_url

    @classmethod
    def close_site(cls):
        cls.site.stop()

    def server_log_length(self):
        return len(self.site.requests)

    def tearDown(self):
        asked = [path for path, _ in self.site.requests[self.server_log_seen :]]
        super().tearDown()
        self.assertNotIn(SERVED_FOLDER + FILE["gameScript"], asked, "the game's script over http")

    def refused_by_server(self):
        return [f"{path} ({status})" for path, status in self.site.refused(self.server_log_seen)]

    def test_server_was_asked_for_files_of_the_folder_only(self):
        self.open_page()
        self.browser.go(self.url(FILE["manual"]))
        self.wait_until(lambda: self.call("page.readyState") == "complete", "the manual to load")
        self.assertIn((SERVED_FOLDER + FILE["icon"], 200), self.site.requests, "no favicon")
        self.assertEqual(self.site.refused(), [])


def main():
    if len(sys.argv) < 4 or sys.argv[1] not in browsers.ENGINES:
        sys.exit(__doc__)
    PageDriver.engine = sys.argv[1]
    PageDriver.shipped = pathlib.Path(sys.argv[2])
    PageDriver.shots = pathlib.Path(sys.argv[3])
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:])


if __name__ == "__main__":
    main()
