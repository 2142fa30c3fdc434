"""The page driver: the game's web page as its tests open, play and watch it, in one
engine's browser, opened from its file (as by a double-click) or from a static server on
127.0.0.1; and the main() of every test program of the page.

A test program (tests/web/*_test.py) mixes its tests with FromFile and with FromServer into
a unittest.TestCase for each way to open the page, or with PageDriver alone when it opens it
its own way. Each TestCase has a browser of its own, and a copy of the page where the engine
runs no script before the page's own (the copy loads the held clock, and notes errors, first).
After every test the browser has logged no error and asked for nothing outside the page's
folder. What an engine cannot do is skipped there, with the reason; doc/web.md
says how that path is tested instead.
"""

import os
import pathlib
import re
import subprocess
import sys
import unittest

from harness import browsers, game, processes
from harness.browser import DESKTOP_SIZE, PAGE_SCRIPTS, SCHEMES
from harness.facts import ENDED, FILE, NEW_GAME_GRACE_MS, NO_MARKS_SAID, WAITING
from harness.game import NEVER_DRAWN, REVEAL_PREFIX, clock_script
from harness.server import SERVED_FOLDER, Site
from harness.transcript import Transcript, revealed_code
from harness.wait import WAIT_SECONDS, wait_until
from selenium.webdriver.common.keys import Keys

USAGE = """Usage: %s ENGINE PAGE_FOLDER SCREENSHOT_FOLDER [unittest options]

ENGINE is chromium, firefox or webkit. PAGE_FOLDER is the page as shipped, unpacked (index.html,
its scripts, its game as quorvane.wasm.gz and as the script quorvane-game.js, its style, icons,
manifest and service worker, the manual, the licence). Screenshots go to SCREENSHOT_FOLDER,
named by engine."""

# The page's parts, as web/index.html.in names them.
FIELD = "line"
SCREEN = "screen"
PROMPT = "prompt"
ENTER_BUTTON = "send"
NEW_GAME_BUTTON = "again"
STATUS = "status"
SPOKEN = "spoken"
PANEL = "console"

# axe-core's script, as the build of the tests installed it (cmake/WebGameTests.cmake).
AXE_SCRIPT = os.environ.get("QUORVANE_AXE_SCRIPT")
# What axe-core checks: WCAG 2.2 A and AA, its best practices, and 7:1 contrast for all text.
ACCESSIBILITY_TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa", "best-practice"]
ACCESSIBILITY_RULES_MORE = ["color-contrast-enhanced"]

PHONE = (360, 740)
DESKTOP = DESKTOP_SIZE
PAPER = "rgb(244, 239, 226)"  # the light background of page and manual alike

# How often the page's timers are probed for a stall.
STALL_PROBE_MS = 20
# The errors and warnings the page's scripts report (where the engine tells no console
# errors, the tests check those noted).
ERRORS_NOTED = PAGE_SCRIPTS / "errors-noted.js"
# In every engine, what these note from the page's start, run before its own scripts: the
# errors and warnings, the breaches of its Content-Security-Policy, where its field was
# while it started, the field's name each time it took the focus, and the elements that
# listen for clicks (to click as iOS Safari taps).
FROM_THE_START = (
    ERRORS_NOTED,
    PAGE_SCRIPTS / "violations-noted.js",
    PAGE_SCRIPTS / "field-tops-noted.js",
    PAGE_SCRIPTS / "field-names-noted.js",
    PAGE_SCRIPTS / "click-listeners-noted.js",
)


def rgb(css_colour):
    return tuple(int(part) for part in re.findall(r"[0-9]+", css_colour)[:3])


def utf16_length(text):
    """The length of text as JavaScript counts it."""
    return len(text.encode("utf-16-le")) // 2


class PageDriver:
    """The page at base_url, as the tests open, play and watch it: the browser, the page's
    parts, every test's closing checks. site is the server the page is asked for from, if
    any."""

    engine = None
    shipped = None  # the page as shipped
    shots = None
    known_code = None  # every game on the held clock draws the same code
    site = None

    @classmethod
    def setUpClass(cls):
        cls.copies = processes.temporary_folder("page")
        cls.browser = browsers.open_browser(cls.engine)
        try:
            cls.clock_preloaded = cls.browser.preload("")
            cls.browser.forget_preloads()
            cls.page = (
                cls.shipped
                if cls.clock_preloaded
                else game.copy_with_clock(
                    cls.shipped,
                    cls.copies,
                    "".join(script.read_text() for script in FROM_THE_START),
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
            processes.remove_folder(cls.copies)
            cls.close_site()

    @classmethod
    def open_site(cls):
        pass

    @classmethod
    def close_site(cls):
        pass

    def setUp(self):
        self.watch_from_the_start()
        self.browser.console_errors()
        self.browser.requested_urls()
        self.server_log_seen = self.server_log_length()

    def tearDown(self):
        # Whatever a test did, the browser logged no error and asked for nothing outside the
        # page's folder, favicons included: the open page's, which may come after the test's
        # end, are waited for, as the next test may be served from another folder.
        self.browser.let_icons_load()
        errors = self.console_errors()
        violations = self.call("page.violationsNoted")
        requested = self.browser.requested_urls() or []
        outside = [url for url in requested if not self.in_folder(url)]
        outside += self.refused_by_server()
        self.browser.forget_preloads()
        self.browser.reset_view()
        self.assertEqual(errors, [], "console errors")
        # None: a page the tests' scripts never ran in (a new tab's blank page).
        self.assertIn(violations, ([], None), "breaches of the page's Content-Security-Policy")
        self.assertEqual(outside, [], "requests outside the page's folder")

    # --- the browser ----------------------------------------------------------------------

    def call(self, name, *args):
        """Runs the function name of page-scripts/ in the page (browser.py)."""
        return self.browser.call(name, *args)

    def console_errors(self):
        if self.browser.reports_console:
            return self.browser.console_errors()
        # Those the page's copy noted, on the page open now.
        return self.call("page.errorsNoted")

    def server_log_length(self):
        return len(self.site.requests) if self.site else 0

    def refused_by_server(self):
        refused = self.site.refused(self.server_log_seen) if self.site else []
        return [f"{path} ({status})" for path, status in refused]

    def in_folder(self, url):
        # Inline data is no request to anywhere, and no page can load the browser's own
        # pages (its start page's loads show in the log).
        return url.startswith(
            (self.base_url, "data:", "blob:", "chrome:", "chrome-untrusted:", "about:")
        )

    def watch_from_the_start(self):
        """From the next page on, FROM_THE_START note what they note, in the engines that
        run a script before the page's own (in the others, the page's copy loads them)."""
        self.browser.forget_preloads()
        if self.clock_preloaded:
            for script in FROM_THE_START:
                self.browser.preload(script.read_text())

    def skip_unless(self, able, why):
        if not able:
            self.skipTest(f"{self.engine}: {why}")

    def url(self, name):
        return self.base_url + name

    def set_view(self, size, scheme):
        """Sizes the view as told, or as near as the engine's window allows; returns the
        size it has."""
        return self.browser.set_view(size, scheme, phone=size[0] < DESKTOP[0])

    def open_page(self, size=DESKTOP, scheme=SCHEMES[0], name=FILE["page"]):
        """Opens the game on the held clock, at name in the folder (its page's file unless
        told), and waits for its first prompt."""
        self.watch_from_the_start()
        if self.clock_preloaded:
            self.browser.preload(clock_script())
        self.view = self.set_view(size, scheme)
        self.browser.go(self.url(name))
        transcript = Transcript()
        self.wait_for_screen(transcript.text, WAITING)
        return transcript

    def wait_until(self, condition, what, tell=None):
        """Waits, bounded, for condition; fails naming what it waited for, and saying what
        tell(), if given, then tells."""
        if wait_until(condition):
            return
        told = ""
        if tell:
            try:
                told = "\n" + tell()
            except Exception as error:  # what failed is still told
                told = f"\n(nothing more could be told: {error})"
        self.fail(f"waited {WAIT_SECONDS} s for {what}{told}")

    def app_state(self):
        """What a test tells when it waited in vain for the page's worker: the workers of
        its origin, what the server was asked since the test began, and what the page's
        scripts reported."""
        asked = self.site.requests[self.server_log_seen :] if self.site else []
        return "\n".join(
            [
                f"the workers: {self.call('app.workers')}",
                "the server was asked: "
                + ", ".join(f"{path} ({status})" for path, status in asked),
                f"errors: {self.call('page.errorsNoted')}",
                f"warnings: {self.call('page.warningsNoted')}",
            ]
        )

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

    def end_game(self, transcript):
        """The final Enter, typed in the field after the game's last words: the game ends."""
        self.browser.type_into(FIELD, Keys.ENTER)
        transcript.final_enter()
        self.wait_for_screen(transcript.text, ENDED)

    def press_enter(self):
        self.browser.press_enter()

    def click_new_game(self):
        """Taps New game once the game has ended and the page's grace after its end has
        passed, by the page's own clock: a tap within it is taken for a second tap on the
        Enter button that New game replaced."""
        self.wait_until(lambda: self.state() == ENDED, "the game to end")
        ended_by = self.call("page.now")  # the page's clock, at its end or after
        self.wait_until(
            lambda: self.call("page.now") - ended_by >= NEW_GAME_GRACE_MS,
            "the page's grace after the end",
        )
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
        """Counts the games the page runs from now on."""
        self.call("watch.watchHost")

    def host_calls(self):
        return self.call("watch.hostCalls")

    def watch_stalls(self):
        """Notes, from now on, the longest time the page's own timers were held up."""
        self.call("watch.watchStalls", STALL_PROBE_MS)

    def longest_stall(self):
        return self.call("watch.longestStall") / 1000

    def watch_repeats(self):
        """Counts, from now on, the repeats of a held key that reach the page, and the keys
        let go."""
        self.call("watch.watchRepeats")

    def repeats(self):
        return self.call("watch.repeats")

    def releases(self):
        return self.call("watch.releases")

    def assert_field_never_moved(self):
        """The field stayed where it first showed while the page started (in the engines
        and pages that noted it)."""
        tops = self.call("page.fieldTops")
        self.assertEqual(tops, tops[:1], "the field moved as the game started")

    def assert_field_always_named(self):
        """The field had a name each time it took the focus since the page opened, and it
        took it at least once."""
        names = self.call("page.fieldNames")
        self.assertTrue(names, "the field never took the focus")
        self.assertNotIn("", names, "the field took the focus with no name")

    def off_screen(self, end_length, element_ids):
        """What is not wholly on the screen of the screen's last end_length characters (as
        "end") and of the elements named."""
        return self.call("look.offScreen", SCREEN, end_length, element_ids)

    def assert_accessible(self, what):
        """axe-core finds the page, as it is now, breaks none of ACCESSIBILITY_TAGS' rules
        and ACCESSIBILITY_RULES_MORE; what names the page's state."""
        if not AXE_SCRIPT:
            self.fail("quorvane: axe-core: QUORVANE_AXE_SCRIPT names no script")
        if not self.call("accessibility.hasAxe"):
            self.browser.run(pathlib.Path(AXE_SCRIPT).read_text())
        breaches = self.call("accessibility.breaches", ACCESSIBILITY_TAGS, ACCESSIBILITY_RULES_MORE)
        self.assertEqual(breaches, [], f"axe-core, {what}")

    def assert_no_sideways_scroll(self):
        width, visible = self.call("look.widths")
        self.assertLessEqual(width, visible, "the page scrolls sideways")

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
        # WebKitGTK's screenshot otherwise shows, now and then, what it painted before.
        self.call("look.painted")
        self.browser.screenshot(self.shots / name)


class FromFile(PageDriver):
    """The page opened from its file, as by a double-click."""

    way = "file"

    @classmethod
    def open_site(cls):
        cls.base_url = cls.page.resolve().as_uri() + "/"


class FromServer(PageDriver):
    """The page asked for from a static server of its own on 127.0.0.1, under SERVED_FOLDER."""

    way = "http"

    @classmethod
    def open_site(cls):
        cls.site = Site(cls.page)
        cls.base_url = cls.site.base_url

    @classmethod
    def close_site(cls):
        if cls.site:
            cls.site.stop()

    def tearDown(self):
        asked = [path for path, _ in self.site.requests[self.server_log_seen :]]
        super().tearDown()
        self.assertNotIn(SERVED_FOLDER + FILE["gameScript"], asked, "the game's script over http")


def stop_where_stale(page):
    """Stops, as ctest stops there, where the page lies in a folder of tests that is older
    than its sources or its zip (cmake/BuiltCheck.cmake): run alone, a test program would
    otherwise test whatever zip was unpacked there before."""
    for folder in page.resolve().parents:
        check = folder / "tests_built.cmake"
        if check.is_file():
            status = subprocess.run(["cmake", "-P", check], check=False, timeout=WAIT_SECONDS)
            if status.returncode != 0:
                sys.exit(status.returncode)
            return


def main():
    """Runs the TestCases of the program run (its __main__), on the page and in the engine
    that its arguments name, with unittest's options after them."""
    if len(sys.argv) < 4 or sys.argv[1] not in browsers.ENGINES:
        sys.exit(USAGE % sys.argv[0])
    PageDriver.engine = sys.argv[1]
    PageDriver.shipped = pathlib.Path(sys.argv[2])
    stop_where_stale(PageDriver.shipped)
    PageDriver.shots = pathlib.Path(sys.argv[3])
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:])
