#!/usr/bin/env python3
"""How the game's web page looks in a real browser: phone-sized and desktop-wide, light and
dark, each state of a game (opened, after a refusal, under way, ended, a new game) and the
manual, screenshots of them and axe-core's checks (WCAG 2.2 A and AA, best practices, 7:1
contrast for all text); the field's underline, which stands out at rest; the intro's
marks, never parted from their words on a narrow screen; the game's marks, each drawn apart
from the text around it, a lone "-" as plain to see as a lone "+", and copied and said as the
game wrote them, and the intro's drawn as they are; every line of a game, lost, on one line of
a phone's console.

Usage: look_test.py ENGINE PAGE_FOLDER SCREENSHOT_FOLDER [unittest options], as every test
program of the page (harness/page.py says more); each test runs on the page opened from its
file and from a server. The screenshots go to SCREENSHOT_FOLDER, named
ENGINE-WAY-WHAT-WIDTHxHEIGHT-SCHEME.png.
"""

import unittest

from harness import game, page
from harness.facts import ENDED, FILE, WAITING
from harness.game import NEVER_DRAWN
from harness.transcript import Transcript, feedback, prompt
from harness.page import DESKTOP, FIELD, PANEL, PHONE, PROMPT, SCHEMES, SCREEN, STATUS, rgb

# The narrowest screen the page is made for, and where its style for narrow screens ends
# (web/quorvane.css). Between the two the page is laid out at each width by holding its root
# to it, in a view as narrow as the engine's window allows: no rule of the style reads the
# view's width there, so the lines break as on a screen of that width.
NARROWEST = (320, 740)
NARROW_SCREEN_WIDTH = 480
# What a control's edge needs against what is beside it, by WCAG 1.4.11.
NON_TEXT_CONTRAST = 3.0
# What the game's marks have against the console (the intro's against the page), their text on
# what is behind it and their boxes on the console, as the page's other text: 7:1.
MARK_CONTRAST = 7.0
# A mark's weight at least, and its box's edge, in CSS pixels.
MARK_WEIGHT = 700
MARK_EDGE = 2.0
# How far two marks' boxes may differ in size, in CSS pixels: sub-pixel layout.
BOX_TOLERANCE = 0.5
TRANSPARENT = "rgba(0, 0, 0, 0)"
# The guesses' marks that show every kind of mark: none, one in place alone, one elsewhere
# alone, and both together.
MARKS_SHOWN = ["", "+", "-", "++--"]
# A line the game refuses, short enough to show on one line wherever it is typed.
SHORT_REFUSED = "12"
# Where the marks are, and what holds each: the console's screen, and the intro's key to them.
SCREEN_MARKS = ("#" + SCREEN, "span")
INTRO_MARKS = (".lead", "code")


def guess_with_marks(code, marks):
    """A guess that the game answers with marks, one of MARKS_SHOWN, for code."""
    spare = [digit for digit in "1234567890" if digit not in code]
    guesses = {
        "+": code[0] + "".join(spare[:3]),
        "-": spare[0] + code[0] + "".join(spare[1:3]),
        "++--": code[0] + code[1] + code[3] + code[2],
        "": "".join(spare[:4]),
    }
    guess = guesses[marks]
    if feedback(guess, code) != marks + "\n" or not game.is_valid_code(guess):
        raise RuntimeError(f"quorvane: no guess with marks {marks!r} for {code}")
    return guess


def relative_luminance(colour):
    def linear(channel):
        channel /= 255
        return channel / 12.92 if channel <= 0.03928 else ((channel + 0.055) / 1.055) ** 2.4

    red, green, blue = (linear(channel) for channel in colour)
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def contrast(first, second):
    lighter, darker = sorted(map(relative_luminance, (first, second)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


class Looks:
    def test_each_state_shot_and_accessible_light_and_dark(self):
        code = self.code()
        # Scheme by scheme, as an engine may have to start again to switch.
        for scheme in SCHEMES:
            for size in (PHONE, DESKTOP):
                with self.subTest(size=size, scheme=scheme):
                    self.play_each_state(code, size, scheme)

    def play_each_state(self, code, size, scheme):
        """One game, from the page's opening to a new game after it, then the manual: a
        screenshot of each but a refusal, and axe-core's checks of each."""
        transcript = self.open_page(size, scheme)
        size = self.view
        self.save_shot("start", size, scheme)
        self.assert_accessible("opened")
        for line in ["1234x", NEVER_DRAWN[0], NEVER_DRAWN[4]]:
            self.type_line(line)
            transcript.line(line, code)
            self.wait_for_screen(transcript.text, WAITING)
            if line == "1234x":
                self.assert_accessible("after a refusal")
        self.browser.type_into(FIELD, "12")
        self.assert_no_sideways_scroll()
        self.save_shot("page", size, scheme)
        self.assert_accessible("mid-game")
        self.browser.clear(FIELD)
        for line in [code, ""]:
            self.type_line(line)
        self.wait_until(
            lambda: self.state() == ENDED and self.text_of(STATUS),
            "the game to end, and its status",
        )
        self.save_shot("ended", size, scheme)
        self.assert_accessible("a game's end")
        self.press_enter()
        self.wait_for_screen(Transcript().text, WAITING)
        self.assert_accessible("a new game")
        self.browser.go(self.url(FILE["manual"]))
        self.assert_no_sideways_scroll()
        self.save_shot("manual", size, scheme)
        self.assert_accessible("the manual")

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

    def test_marks_stand_apart_and_are_copied_and_said_as_written(self):
        code = self.code()
        for scheme in SCHEMES:
            with self.subTest(scheme=scheme):
                transcript = self.open_page(scheme=scheme)
                for number, marks in enumerate(MARKS_SHOWN, start=1):
                    guess = guess_with_marks(code, marks)
                    self.type_line(guess)
                    transcript.line(guess, code)
                    self.wait_for_screen(transcript.text, WAITING)
                    self.assert_marks_said(marks, prompt(number + 1).strip())
                panel = self.call("look.style", PANEL, "backgroundColor")
                self.assert_marks_stand_apart(SCREEN_MARKS, "".join(MARKS_SHOWN), panel)
                self.assert_marks_stand_apart(INTRO_MARKS, "+-", self.call("look.background"))
                # A copy of the whole screen is the game's text, marks and all; an engine may
                # leave out the line feed that ends it.
                self.call("look.selectAll", SCREEN)
                on_screen = transcript.text[: -len(prompt(len(MARKS_SHOWN) + 1))]
                self.assertEqual(self.browser.copy().rstrip("\n"), on_screen.rstrip("\n"))

    def assert_marks_stand_apart(self, where, marks, ground):
        """The marks where (look.marks' selectors) are marks, each drawn apart from the text
        around it, on ground, the colour behind them, and all the same size."""
        drawn, text_weight = self.call("look.marks", *where)
        self.assertEqual("".join(mark[0] for mark in drawn), marks)
        for text, colour, background, edge, edge_width, weight, width, height in drawn:
            with self.subTest(mark=text, where=where[0]):
                behind = ground if background == TRANSPARENT else background
                self.assertGreaterEqual(contrast(rgb(colour), rgb(behind)), MARK_CONTRAST)
                self.assertGreaterEqual(contrast(rgb(edge), rgb(ground)), MARK_CONTRAST)
                self.assertGreaterEqual(edge_width, MARK_EDGE)
                self.assertGreaterEqual(weight, MARK_WEIGHT)
                self.assertGreater(weight, text_weight)
        # Every mark's box the same size: a lone "-" shows as much as a lone "+".
        sizes = [(width, height) for *_, width, height in drawn]
        for size in sizes:
            self.assertAlmostEqual(size[0], sizes[0][0], delta=BOX_TOLERANCE)
            self.assertAlmostEqual(size[1], sizes[0][1], delta=BOX_TOLERANCE)

    def test_every_line_of_a_lost_game_fits_a_phones_console(self):
        code = self.code()
        for scheme in SCHEMES:
            with self.subTest(scheme=scheme):
                transcript = self.open_page(PHONE, scheme)
                # Where the view cannot be as narrow as the phone, the page is laid out as there
                # (the narrow screen's style holds below 480 pixels).
                self.call("look.holdWidth", PHONE[0])
                for line in [SHORT_REFUSED] + NEVER_DRAWN:
                    self.type_line(line)
                    transcript.line(line, code)
                self.wait_for_screen(transcript.text, WAITING)
                self.save_shot("lost", PHONE, scheme)
                # The welcome, whose long lines may wrap, is the game's greeting, not its play.
                wrapped, together = self.call("look.wrapped", SCREEN, PROMPT, FIELD, game.WELCOME)
                self.assertEqual(wrapped, [], "lines on more than one line of the console")
                self.assertTrue(together, "the last prompt and the field on one line")


class FromFile(Looks, page.FromFile, unittest.TestCase):
    pass


class FromServer(Looks, page.FromServer, unittest.TestCase):
    pass


if __name__ == "__main__":
    page.main()
