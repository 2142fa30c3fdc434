#!/usr/bin/python3
"""The game's web page, played by ear: Orca reading it in Firefox ESR, the keys typed by
xdotool, as a blind player hears it.

Usage: screen_reader_test.py PAGE_FOLDER [LOG_FOLDER]

PAGE_FOLDER is the page as shipped, unpacked (index.html and what it loads). The test starts
a desktop of its own and stops every process of it, whatever happens: Xvfb on a free display,
a private D-Bus session with the accessibility bus it starts, Orca writing its debug log,
and Firefox ESR on a copy of the page whose clock is held, so that every game draws the same
code. Each of them runs with a HOME and XDG folders in a temporary folder, which is removed
at the end. It plays a lost game, then a new game with a refused line and a win, each key a
real key event, waiting for Orca's speech before the next; then it checks what Orca said
(its "SPEECH OUTPUT" lines): each of the game's answers once, whole and in order, and never
the screen read again. Orca's debug log and what the others printed are copied to LOG_FOLDER
when one is given.

Needs Debian's orca, at-spi2-core, dbus-daemon, xvfb, xdotool and firefox-esr; runs as root
or not. Linux only: it finds its processes in /proc.
"""

import ctypes
import json
import os
import pathlib
import re
import secrets
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest

from harness import game
from harness.game import (
    GAME_OVER,
    INVALID,
    MAX_GUESSES,
    NEVER_DRAWN,
    NO_MARKS_SAID,
    PRESS_ENTER,
    REVEAL_PREFIX,
    SOLVED,
    WELCOME,
    prompt,
)

XVFB = "/usr/bin/Xvfb"
DBUS_DAEMON = "/usr/bin/dbus-daemon"
ORCA = "/usr/bin/orca"
FIREFOX = "/usr/bin/firefox-esr"
XDOTOOL = "/usr/bin/xdotool"
# Orca's own Python, which has pyatspi.
DEBIAN_PYTHON = "/usr/bin/python3"
# A spawn of a speech server that always refuses: Orca then speaks to no one, and still
# logs what it would have said.
NO_SPEECH_SERVER = "/bin/false"
SCREEN_SIZE = "1280x800x24"

# Long enough for a busy machine; every wait in this test is bounded by it.
WAIT_SECONDS = 90
POLL_SECONDS = 0.1
# How long the test listens, after the last answer it waited for, for anything said late
# or twice.
SETTLE_SECONDS = 3
STOP_SECONDS = 15
# Signals that end the test as a failure, so that it still stops what it started.
ENDING_SIGNALS = {signal.SIGINT, signal.SIGTERM, signal.SIGHUP}
PR_SET_CHILD_SUBREAPER = 36  # from <linux/prctl.h>
KEY_DELAY_MS = 60

# What the page's status says once a game has ended.
GAME_ENDED = "The game is over. Press Enter for a new game."
REFUSED_LINE = "1123"
# What ends a sentence, so that the page adds no full stop of its own after it.
SENTENCE_END = (".", "!", "?")

# Orca's own command, run with two changes that a test needs: another Orca of the same
# user (their own screen reader, on their own desktop) does not keep it from starting, and
# its debug log is written a line at a time, as the test reads it while Orca runs. Orca
# leaves that log to Python's buffer, which holds what was said back until kilobytes more
# come: the command opens the log with an open() that buffers a line at most (the command
# of Orca 43 and of 48 alike opens it with open(path, 'w')). The command's path comes first
# in the arguments, then Orca's own.
ORCA_LAUNCHER = """
import builtins, importlib.machinery, importlib.util, sys
loader = importlib.machinery.SourceFileLoader("orca_command", sys.argv.pop(1))
command = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
loader.exec_module(command)
command.otherOrcas = lambda: []
def open_by_lines(file, mode="r", *args, **kwargs):
    if "w" in mode and not args:
        kwargs.setdefault("buffering", 1)
    return builtins.open(file, mode, *args, **kwargs)
command.open = open_by_lines
sys.exit(command.main())
"""
# Braille would look for a braille display on this machine.
ORCA_OPTIONS = ["--disable", "braille,braille-monitor"]
SCREEN_READER_ON = "Screen reader on."

BLANK_PAGE = "about:blank"
ADDRESS_BAR_KEY = "ctrl+l"
ENTER_KEY = "Return"

# A fresh profile that asks nothing at its first start and makes no connection of its own.
FIREFOX_PREFERENCES = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.startup.page": 0,
    "startup.homepage_welcome_url": "",
    "startup.homepage_welcome_url.additional": "",
    "browser.aboutwelcome.enabled": False,
    "browser.sessionstore.resume_from_crash": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "extensions.update.enabled": False,
}

# An X authority entry for any host (FamilyWild), in the format of libXau.
FAMILY_WILD = 0xFFFF
COOKIE_NAME = b"MIT-MAGIC-COOKIE-1"
COOKIE_BYTES = 16

# Each line Orca's debug log starts with the time; the lines of one entry that follow its
# first are indented as far.
LOG_ENTRY = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - ")
LOG_CONTINUATION = " " * 18
SAID = re.compile(r"SPEECH OUTPUT: '(?P<text>.*)'(?: voice=\S+)? ?\{.*\}$", re.S)


def sentences(lines):
    """The lines as the page has them said: one paragraph, each line a sentence."""
    text = ""
    for line in lines:
        if text:
            text += " " if text.endswith(SENTENCE_END) else ". "
        text += line
    return text


def marks_said(guess, code):
    in_place, elsewhere = game.marks(guess, code)
    if in_place + elsewhere == 0:
        return NO_MARKS_SAID
    words = []
    if in_place:
        words.append(f"{in_place} in place")
    if elsewhere:
        words.append(f"{elsewhere} elsewhere")
    return "+" * in_place + "-" * elsewhere + " (" + ", ".join(words) + ")"


def welcome_said():
    return sentences(WELCOME + [prompt(1)])


def answer_said(guess, code, guess_number):
    """What the page has said after a guess, the guess_number-th of the game."""
    if guess == code:
        return sentences([SOLVED, PRESS_ENTER])
    marks = marks_said(guess, code)
    if guess_number == MAX_GUESSES:
        return sentences([marks] + GAME_OVER + [REVEAL_PREFIX + code, PRESS_ENTER])
    return sentences([marks, prompt(guess_number + 1)])


def refusal_said(guess_number):
    return sentences([INVALID, prompt(guess_number)])


def echoed(guess_number, line):
    """A line typed as the screen shows it, after its prompt."""
    return f"{prompt(guess_number)} {line}"


def auth_entry(display_number, cookie):
    def counted(data):
        return struct.pack(">H", len(data)) + data

    return (
        struct.pack(">H", FAMILY_WILD)
        + counted(b"")
        + counted(display_number)
        + counted(COOKIE_NAME)
        + counted(cookie)
    )


def firefox_preferences():
    return "".join(
        f"user_pref({json.dumps(name)}, {json.dumps(setting)});\n"
        for name, setting in FIREFOX_PREFERENCES.items()
    )


def read_line(stream, seconds, what):
    """The first line a process writes to a pipe, waited for no longer than seconds."""
    deadline = time.monotonic() + seconds
    data = b""
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([stream], [], [], left)[0]:
            raise RuntimeError(f"quorvane: {what}: not told within {seconds} s")
        byte = os.read(stream.fileno(), 1)
        if not byte:
            raise RuntimeError(f"quorvane: {what}: the process ended first")
        data += byte
    return data.decode().strip()


def wait_until(condition, seconds):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(POLL_SECONDS)
    return True


class Interrupted(Exception):
    """A signal that ends the test: the test fails, and its cleanups stop the desktop."""


def fail_on_signals():
    def interrupted(number, _frame):
        raise Interrupted(signal.Signals(number).name)

    for number in ENDING_SIGNALS:
        signal.signal(number, interrupted)


def process_state(pid):
    """A process's state, parent and process group, as /proc has them, or Nones once it has
    ended."""
    try:
        stat = pathlib.Path("/proc", str(pid), "stat").read_text()
    except OSError:
        return None, None, None
    # The command's name, in parentheses, may hold anything: the fields follow its end.
    return tuple(stat[stat.rindex(")") + 2 :].split()[:3])


def group_members(group):
    """The processes of a process group that still run. An exited leader not yet reaped
    keeps its id, and so the group's, from being given to another."""
    members = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            state, _parent, process_group = process_state(entry)
            if state is not None and int(process_group) == group and state != "Z":
                members.append(int(entry))
    return members


def stop(process):
    """Ends a process started as the leader of a group of its own, and every process
    started in that group since, as the services that a D-Bus session starts."""
    for sent in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(process.pid, sent)
        except ProcessLookupError:
            break  # the whole group has ended, its leader reaped
        if wait_until(lambda: not group_members(process.pid), STOP_SECONDS):
            break
    process.wait(STOP_SECONDS)


def adopt_orphans():
    """Makes this process the parent of every process it starts whose own parent ends
    first, rather than init: none can then escape stop_orphans()."""
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        error = ctypes.get_errno()
        raise OSError(error, f"quorvane: prctl: {os.strerror(error)}")


def live_children():
    """This process's children that still run, once those that ended are reaped."""
    try:
        while os.waitpid(-1, os.WNOHANG)[0] != 0:
            pass
    except ChildProcessError:
        pass  # none at all
    children = []
    me = os.getpid()
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            state, parent = process_state(entry)[:2]
            if state is not None and int(parent) == me and state != "Z":
                children.append(int(entry))
    return children


def stop_orphans():
    """Ends whatever left its process group and outlived its parent, as Firefox's crash
    helper may: this process adopted it (see adopt_orphans)."""
    for sent in (signal.SIGTERM, signal.SIGKILL):
        for child in live_children():
            os.kill(child, sent)
        if wait_until(lambda: not live_children(), STOP_SECONDS):
            return


class OrcaLog:
    """What Orca said, read from its debug log as Orca writes it."""

    def __init__(self, path):
        self.path = path
        self.read_to = 0
        self.entry = None  # the lines of an utterance whose end is still to come
        self.said = []

    def utterances(self):
        """Everything said so far, in order."""
        if self.path.exists():
            with open(self.path, "rb") as log:
                log.seek(self.read_to)
                data = log.read()
            complete = data.rfind(b"\n") + 1
            self.read_to += complete
            for line in data[:complete].decode(errors="replace").splitlines():
                self.take(line)
        return self.said

    def take(self, line):
        if LOG_ENTRY.match(line) and "SPEECH OUTPUT: '" in line:
            self.entry = [line]
        elif self.entry is not None and line.startswith(LOG_CONTINUATION):
            self.entry.append(line[len(LOG_CONTINUATION) :])
        else:
            self.entry = None
            return
        said = SAID.search("\n".join(self.entry))
        if said:
            self.said.append(said["text"])
            self.entry = None


class Desktop:
    """A desktop of the test's own, in a temporary folder: an X server, a D-Bus session,
    Orca and Firefox. close() stops every process of it and removes the folder."""

    def __init__(self):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="quorvane-screen-reader-"))
        self.processes = []  # in the order started
        self.env = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "GSETTINGS_BACKEND": "memory"}
        for variable, name in [
            ("HOME", "home"),
            ("XDG_CONFIG_HOME", "config"),
            ("XDG_DATA_HOME", "data"),
            ("XDG_CACHE_HOME", "cache"),
            ("XDG_STATE_HOME", "state"),
            ("XDG_RUNTIME_DIR", "runtime"),
            ("TMPDIR", "tmp"),
        ]:
            self.env[variable] = str(self.private_folder(name))
        # Orca asks no speech server of the user's to speak aloud, and starts none.
        speech_socket = pathlib.Path(self.env["XDG_RUNTIME_DIR"], "speechd.sock")
        self.env["SPEECHD_ADDRESS"] = f"unix_socket:{speech_socket}"
        self.env["SPEECHD_CMD"] = NO_SPEECH_SERVER
        self.orca_log = None

    def private_folder(self, name):
        path = self.folder / name
        path.mkdir(mode=0o700)
        return path

    def start(self, name, command, env=None, **options):
        """Starts a command as the leader of a process group of its own, its output to a
        log of its name."""
        with open(self.folder / f"{name}.log", "wb") as output:
            process = subprocess.Popen(
                command,
                env=env or self.env,
                stdin=subprocess.DEVNULL,
                stdout=options.pop("stdout", output),
                stderr=output,
                start_new_session=True,
                **options,
            )
        self.processes.append(process)
        return process

    def start_x(self):
        """Xvfb on the first free display, which only holders of its cookie may use."""
        cookie = secrets.token_bytes(COOKIE_BYTES)
        # The server takes its cookie whatever display the entry names, a client only from
        # an entry that names its display: the server's is written before its number is known.
        server_authority = self.folder / "server-authority"
        server_authority.write_bytes(auth_entry(b"", cookie))
        told, tell = os.pipe()
        try:
            self.start(
                "xvfb",
                [XVFB, "-displayfd", str(tell), "-screen", "0", SCREEN_SIZE, "-nolisten", "tcp"]
                + ["-auth", str(server_authority)],
                pass_fds=[tell],
            )
            os.close(tell)
            with open(told, "rb", buffering=0) as display_told:
                display = read_line(display_told, WAIT_SECONDS, "Xvfb's display")
        finally:
            for end in (told, tell):
                try:
                    os.close(end)
                except OSError:
                    pass  # closed already
        authority = self.folder / "Xauthority"
        authority.write_bytes(auth_entry(display.encode(), cookie))
        self.env["DISPLAY"] = f":{display}"
        self.env["XAUTHORITY"] = str(authority)

    def start_bus(self):
        """A D-Bus session listening in the private folder. The accessibility bus and its
        registry, which it starts when Orca first asks, run in its process group."""
        bus = self.start(
            "dbus",
            [DBUS_DAEMON, "--session", "--nofork", "--nopidfile", "--print-address=1"]
            + [f"--address=unix:dir={self.env['XDG_RUNTIME_DIR']}"],
            stdout=subprocess.PIPE,
        )
        with bus.stdout:
            self.env["DBUS_SESSION_BUS_ADDRESS"] = read_line(
                bus.stdout, WAIT_SECONDS, "the D-Bus session's address"
            )

    def start_orca(self):
        self.orca_log = OrcaLog(self.folder / "orca-debug.log")
        preferences = self.private_folder("orca-preferences")
        self.start(
            "orca",
            [DEBIAN_PYTHON, "-c", ORCA_LAUNCHER, ORCA, *ORCA_OPTIONS]
            + ["--user-prefs", str(preferences), "--debug-file", str(self.orca_log.path)],
        )
        return self.orca_log

    def start_firefox(self, url):
        profile = self.private_folder("firefox-profile")
        (profile / "user.js").write_text(firefox_preferences())
        self.start(
            "firefox",
            [FIREFOX, "--no-remote", "--new-instance", "--profile", str(profile), url],
            # Its accessibility on from the start, as for a screen reader already running.
            env=dict(self.env, GNOME_ACCESSIBILITY="1"),
        )

    def keys(self, *arguments):
        """Real key events, as a keyboard sends them, to the window that has the focus."""
        subprocess.run(
            [XDOTOOL, *arguments],
            env=self.env,
            stdin=subprocess.DEVNULL,
            capture_output=True,
            check=True,
            timeout=WAIT_SECONDS,
        )

    def type_line(self, line):
        self.keys("type", "--delay", str(KEY_DELAY_MS), line)
        self.keys("key", ENTER_KEY)

    def close(self, logs=None):
        """Stops every process, the last started first, keeps the logs where told, and
        removes the folder."""
        failures = []
        # A signal now would leave the rest running: it is taken once all are stopped.
        signal.pthread_sigmask(signal.SIG_BLOCK, ENDING_SIGNALS)
        try:
            for process in reversed(self.processes):
                try:
                    stop(process)
                except Exception as error:  # the others are stopped all the same
                    failures.append(f"{process.args[0]}: {error}")
            stop_orphans()
            if logs is not None:
                logs.mkdir(parents=True, exist_ok=True)
                for log in self.folder.glob("*.log"):
                    shutil.copy(log, logs / log.name)
            shutil.rmtree(self.folder, ignore_errors=True)
        finally:
            signal.pthread_sigmask(signal.SIG_UNBLOCK, ENDING_SIGNALS)
        if failures:
            raise RuntimeError("quorvane: could not stop: " + "; ".join(failures))


class Ear:
    """Listens to Orca: waits for what it says next, and notes what the page had it say."""

    def __init__(self, log):
        self.log = log
        self.heard = 0  # how many of Orca's utterances were waited for
        self.expected = []  # what the page had said, in order

    def next_said(self, matches, what):
        """Waits for Orca to say something that matches, after what was heard, and returns
        it."""

        def first_match():
            return next(
                (
                    index
                    for index, text in enumerate(self.log.utterances())
                    if index >= self.heard and matches(text)
                ),
                None,
            )

        if not wait_until(lambda: first_match() is not None, WAIT_SECONDS):
            raise AssertionError(
                f"waited {WAIT_SECONDS} s for Orca to say {what}; it said:\n"
                + "\n".join(self.log.utterances()[self.heard :])
            )
        index = first_match()
        self.heard = index + 1
        return self.log.utterances()[index]

    def hear(self, text):
        """Waits for Orca to say text as the page's own."""
        self.expected.append(text)
        self.next_said(lambda said: said == text, repr(text))


class PlayedByEar(unittest.TestCase):
    page = None
    logs = None

    def setUp(self):
        self.desktop = Desktop()
        self.addCleanup(self.desktop.close, self.logs)
        self.desktop.start_x()
        self.desktop.start_bus()
        self.ear = Ear(self.desktop.start_orca())
        self.ear.next_said(lambda said: said == SCREEN_READER_ON, "that it is on")

    def open_page(self):
        """Opens the page as a player does, from Firefox's address bar once Orca reads
        Firefox: Orca drops what a page says while its window is still new to it."""
        url = (
            game.copy_with_clock(self.page, self.desktop.folder / "page") / "index.html"
        ).as_uri()
        self.desktop.start_firefox(BLANK_PAGE)
        self.ear.next_said(lambda said: True, "anything of Firefox")
        self.desktop.keys("key", ADDRESS_BAR_KEY)
        self.desktop.type_line(url)
        self.ear.hear(welcome_said())

    def lose_game(self):
        """Plays the ten guesses that never win, and returns the code the game reveals. The
        marks of each are checked once the code is known."""
        answers = []
        for guess_number, guess in enumerate(NEVER_DRAWN, 1):
            self.desktop.type_line(guess)
            if guess_number < MAX_GUESSES:
                ends = ". " + prompt(guess_number + 1)
                answers.append(self.ear.next_said(lambda said: said.endswith(ends), repr(ends)))
            else:
                answers.append(self.ear.next_said(lambda said: PRESS_ENTER in said, "the end"))
        reveal = re.search(re.escape(REVEAL_PREFIX) + r"(\d{4})", answers[-1])
        self.assertIsNotNone(reveal, answers[-1])
        code = reveal[1]
        expected = [answer_said(guess, code, n) for n, guess in enumerate(NEVER_DRAWN, 1)]
        self.assertEqual(expected, answers)
        self.ear.expected += expected  # heard already
        return code

    def end_game(self):
        """The final Enter: the game ends, and the page offers a new one."""
        self.desktop.keys("key", ENTER_KEY)
        self.ear.hear(GAME_ENDED)

    def new_game(self):
        """Enter on the New game button, which has the focus once a game has ended."""
        self.desktop.keys("key", ENTER_KEY)
        self.ear.hear(welcome_said())

    def test_games_are_said_as_played(self):
        self.open_page()
        code = self.lose_game()
        self.end_game()
        # The new game's lines reach it only if Orca left the button for the field: in
        # browse mode, digits jump among headings.
        self.new_game()
        # (line typed, the number of the guess it is made at): a refused line counts none,
        # and the same refusal again is said again.
        lines = [(NEVER_DRAWN[0], 1), (REFUSED_LINE, 2), (REFUSED_LINE, 2), (code, 2)]
        for line, guess_number in lines:
            self.desktop.type_line(line)
            if line == REFUSED_LINE:
                self.ear.hear(refusal_said(guess_number))
            else:
                self.ear.hear(answer_said(line, code, guess_number))
        self.end_game()
        time.sleep(SETTLE_SECONDS)
        said = self.ear.log.utterances()
        expected = self.ear.expected
        # Each answer once, in order, whatever else Orca said between (the keys it echoes,
        # the field and the button as they take the focus).
        self.assertEqual(expected, [text for text in said if text in expected])
        # Nothing else of the game's: no answer again in part, and no line of the screen,
        # where each typed line shows after its prompt.
        game_lines = WELCOME + [INVALID, SOLVED, PRESS_ENTER, REVEAL_PREFIX] + GAME_OVER
        game_lines += [echoed(n, line) for n, line in enumerate(NEVER_DRAWN, 1)]
        game_lines += [echoed(n, line) for line, n in lines]
        reread = [
            text
            for text in said
            if text not in expected and any(line in text for line in game_lines)
        ]
        self.assertEqual([], reread, "the screen, or part of an answer, read again")


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    PlayedByEar.page = pathlib.Path(sys.argv[1]).resolve()
    if len(sys.argv) == 3:
        PlayedByEar.logs = pathlib.Path(sys.argv[2]).resolve()
    fail_on_signals()
    adopt_orphans()
    unittest.main(argv=sys.argv[:1], verbosity=2)


if __name__ == "__main__":
    main()
