"""One way to drive a page in Chromium, Firefox ESR or WebKitGTK, whichever the engine.

open_browser(engine) starts the browser, with its driver and, where the engine needs a
display, an Xvfb of its own; the Browser it returns opens pages, runs scripts, types, pastes,
sizes the view, switches light and dark, takes screenshots and tells the console errors and
requests where the engine reports them. quit() stops every process it started; so does the
end of the program, or a SIGTERM, whatever state the tests are in.

- Chromium: Debian's chromium and chromium-driver, through Selenium; headless, with the
  DevTools protocol for what WebDriver lacks (light and dark, raw key events, the clipboard's
  permission, scripts before the page's own).
- Firefox ESR: no geckodriver (Debian ships none); the browser's own WebDriver BiDi, through
  bidi.py. It runs with a window, on Xvfb: its BiDi key actions never activate a focused
  button, where a real keyboard's Enter does, so Enter alone comes from the X server, as a
  key pressed by xdotool. Its BiDi reaches no window of the browser's own before ESR 153, so
  light or dark is a preference of its profile, read as it starts: a switch starts it again,
  as WebKitGTK's does; and what it pastes comes from the X clipboard.
- WebKitGTK: Debian's webkit2gtk-driver (WebKitWebDriver and its MiniBrowser), through
  Selenium, on Xvfb. Its window is never narrower than MINIBROWSER_MIN_WIDTH; light or dark
  is the GTK theme it starts with, so a switch starts it again; it runs no script before a
  page's own and tells neither console errors nor requests; its send_keys cannot type an
  emoji, so such text is pasted, from the X clipboard.

Needs Debian's python3-selenium and python3-websocket, and the browsers' packages.
"""

import atexit
import base64
import ctypes
import json
import os
import pathlib
import secrets
import shutil
import signal
import struct
import subprocess
import tempfile
import time

from harness import bidi
from selenium import webdriver
from selenium.webdriver.chrome.service import Service as ChromiumService
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.remote.webdriver import WebDriver as RemoteWebDriver
from selenium.webdriver.webkitgtk.options import Options as WebKitOptions
from selenium.webdriver.webkitgtk.service import Service as WebKitService

ENGINES = ("chromium", "firefox", "webkit")

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
FIREFOX = "/usr/bin/firefox-esr"
WEBKIT_DRIVER = "/usr/bin/WebKitWebDriver"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
XVFB = "/usr/bin/Xvfb"
XDOTOOL = "/usr/bin/xdotool"
XCLIP = "/usr/bin/xclip"

# A closed network refuses the connections Chromium makes of its own accord, and it then
# waits on them: these flags keep it from trying.
CHROMIUM_FLAGS = [
    "--headless",
    "--no-sandbox",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    # A container's /dev/shm may be too small for a long paste's screen.
    "--disable-dev-shm-usage",
]
# Firefox's remote agent sets what automation needs; these keep it from the network too.
FIREFOX_PREFS = {
    "app.update.disabledForTesting": True,
    "browser.aboutwelcome.enabled": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.search.update": False,
    "extensions.getAddons.cache.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "network.dns.disablePrefetch": True,
    "network.prefetch-next": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
}
# 0 dark, 1 light: what a page's prefers-color-scheme says, whatever the system's theme.
FIREFOX_SCHEME_PREF = "layout.css.prefers-color-scheme.content-override"
FIREFOX_SCHEMES = {"dark": 0, "light": 1}
# In ESR 140, a page with a preload script now and then logs an error of Firefox's own
# ("Permission denied to access property "length""), which a test would take for the page's;
# ESR 153 logs none. Before it, the tests play a copy of the page that holds their scripts,
# as in WebKitGTK.
FIREFOX_CLEAN_PRELOADS = 153
# Where Firefox names the port of its WebDriver BiDi, in its profile.
BIDI_SERVER_FILE = "WebDriverBiDiServer.json"
# WebKitGTK takes light or dark from the GTK theme's variant.
WEBKIT_THEMES = {"light": "Adwaita", "dark": "Adwaita:dark"}
# Under automation MiniBrowser takes none of its settings from the command line: it neither
# prints the console's messages nor lets a script fill the clipboard, whatever it is told.
MINIBROWSER_FLAGS = ["--automation"]
MINIBROWSER_MIN_WIDTH = 447

# Large enough for the widest view and the browsers' own window frames.
XVFB_SCREEN = "1600x1200x24"
# The X server repeats a key held this long and more (its default delay is 660 ms).
X_REPEAT_WAIT_SECONDS = 1.5
X_ENTER = "Return"
PR_SET_PDEATHSIG = 1

# Long enough for a slow machine; every wait here is bounded by it.
WAIT_SECONDS = 60
POLL_SECONDS = 0.05
STOP_SECONDS = 10

LIGHT = "light"
DESKTOP_SIZE = (1280, 800)
KEY_CODE_ENTER = 13


def wait_until(condition, seconds=WAIT_SECONDS):
    """Polls condition until it holds, at most seconds; tells whether it did."""
    deadline = time.monotonic() + seconds
    while True:
        if condition():
            return True
        if time.monotonic() > deadline:
            return False
        time.sleep(POLL_SECONDS)


# --- processes ----------------------------------------------------------------------------

_libc = ctypes.CDLL(None, use_errno=True)


def _die_with_parent():
    # Should the tests be killed outright, the process follows; its own children lose their
    # driver, browser or display, and end too.
    _libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


# Each process started, in a process group of its own, so that its children are stopped too.
_started = []


def start_process(command, **options):
    options.setdefault("stdin", subprocess.DEVNULL)
    process = subprocess.Popen(
        command,
        start_new_session=True,
        preexec_fn=_die_with_parent,
        **options,
    )
    _started.append(process)
    return process


def process_options():
    """What a driver that Selenium starts is started with, as start_process starts one."""
    return {"popen_kw": {"start_new_session": True, "preexec_fn": _die_with_parent}}


def stop_process(process):
    """Stops process and everything in its process group: asked first, then killed."""
    for stop_signal in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(process.pid, stop_signal)
        except (ProcessLookupError, PermissionError):
            pass
        try:
            process.wait(STOP_SECONDS)
            break
        except subprocess.TimeoutExpired:
            continue
    # The leader gone, its group may still hold children.
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except (ProcessLookupError, PermissionError):
        pass
    if process in _started:
        _started.remove(process)


def stop_all_processes():
    for process in reversed(list(_started)):
        stop_process(process)


def _stop_on_signal(number, _frame):
    stop_all_processes()
    signal.signal(number, signal.SIG_DFL)
    os.kill(os.getpid(), number)


atexit.register(stop_all_processes)
for _signal in (signal.SIGTERM, signal.SIGHUP):
    signal.signal(_signal, _stop_on_signal)


# --- a display of its own -----------------------------------------------------------------


def write_cookie(path, cookie, display=""):
    """An Xauthority file of one MIT-MAGIC-COOKIE-1, for any address."""
    family_wild = 0xFFFF

    def counted(data):
        return struct.pack(">H", len(data)) + data

    entry = struct.pack(">H", family_wild) + b"".join(
        counted(part) for part in (b"", display.encode(), b"MIT-MAGIC-COOKIE-1", cookie)
    )
    path.write_bytes(entry)
    path.chmod(0o600)


class Display:
    """An Xvfb on a display number it chose itself as free, reached only with its cookie,
    and real keys pressed on it with xdotool."""

    def __init__(self, folder):
        cookie = secrets.token_bytes(16)
        self.authority = pathlib.Path(folder) / "Xauthority"
        write_cookie(self.authority, cookie)
        read_end, write_end = os.pipe()
        try:
            self.process = start_process(
                [XVFB, "-displayfd", str(write_end), "-auth", str(self.authority)]
                + ["-screen", "0", XVFB_SCREEN, "-nolisten", "tcp"],
                pass_fds=[write_end],
                stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL,
            )
            os.close(write_end)
            write_end = None
            number = self.read_display_number(read_end)
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        self.name = ":" + number
        self.clipboard = None
        write_cookie(self.authority, cookie, number)
        self.env = dict(os.environ, DISPLAY=self.name, XAUTHORITY=str(self.authority))

    def read_display_number(self, read_end):
        said = b""
        deadline = time.monotonic() + WAIT_SECONDS
        os.set_blocking(read_end, False)
        while not said.endswith(b"\n"):
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise RuntimeError("quorvane: Xvfb: no display within %d s" % WAIT_SECONDS)
            try:
                said += os.read(read_end, 16)
            except BlockingIOError:
                time.sleep(POLL_SECONDS)
        return said.decode().strip()

    def xdotool(self, *arguments):
        return subprocess.run(
            [XDOTOOL, *arguments],
            env=self.env,
            stdin=subprocess.DEVNULL,
            capture_output=True,
            text=True,
            timeout=WAIT_SECONDS,
            check=True,
        ).stdout.split()

    def focus_window_of(self, pid):
        """Gives the keyboard to the visible window of process pid (there is no window
        manager to do it)."""
        windows = self.xdotool("search", "--sync", "--onlyvisible", "--pid", str(pid))
        self.xdotool("windowfocus", "--sync", windows[-1])

    def set_clipboard(self, text):
        """Puts text in the display's clipboard, where a browser's paste takes it from."""
        self.clear_clipboard()
        self.clipboard = start_process(
            [XCLIP, "-quiet", "-selection", "clipboard", "-in"],
            env=self.env,
            stdin=subprocess.PIPE,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        self.clipboard.stdin.write(text.encode())
        self.clipboard.stdin.close()
        owned = [XCLIP, "-selection", "clipboard", "-out", "-target", "TARGETS"]
        if not wait_until(
            lambda: subprocess.run(
                owned, env=self.env, capture_output=True, timeout=WAIT_SECONDS
            ).returncode
            == 0
        ):
            raise RuntimeError("quorvane: xclip: no clipboard within %d s" % WAIT_SECONDS)

    def clear_clipboard(self):
        if self.clipboard is not None:
            stop_process(self.clipboard)
            self.clipboard = None

    def close(self):
        self.clear_clipboard()
        stop_process(self.process)


# --- the browsers -------------------------------------------------------------------------


class Browser:
    """What the page tests and the benchmark need of a browser, whichever the engine.
    Sizes are CSS pixels; scripts are bodies of functions, given their arguments as
    WebDriver's Execute Script gives them, and their promises are awaited."""

    name = None
    # The narrowest view the engine's window allows.
    min_width = 1
    # Whether the engine tells what the page logged as errors, and what it requested.
    reports_console = True
    reports_requests = True
    # The most characters the engine keeps in a text field, where it has a limit.
    field_limit = None

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix=f"quorvane-{self.name}-")
        # Also when the browser fails to start, or the tests end before quit().
        atexit.register(shutil.rmtree, self.folder, True)
        self.scheme = LIGHT

    def quit(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def wait_for(self, script, *args, seconds=WAIT_SECONDS):
        """Runs script until it returns something true, at most seconds; returns that, or
        None."""
        found = []
        wait_until(lambda: found.append(self.run(script, *args)) or found[-1], seconds)
        return found[-1] or None

    def element_script(self, element_id, body):
        return self.run(
            f"const element = document.getElementById(arguments[0]); {body}", element_id
        )

    def clear(self, element_id):
        self.element_script(
            element_id, "element.value = ''; element.dispatchEvent(new Event('input'));"
        )

    def viewport(self):
        return tuple(self.run("return [innerWidth, innerHeight]"))


class SeleniumBrowser(Browser):
    """What Selenium does alike in Chromium and WebKitGTK."""

    driver = None

    def go(self, url):
        self.driver.get(url)

    def run(self, script, *args):
        return self.driver.execute_script(script, *args)

    def current_url(self):
        return self.driver.current_url

    def new_tab(self):
        """Closes the page's tab for a new, empty one, as a player closes a page and later
        opens it again."""
        old = self.driver.current_window_handle
        self.driver.switch_to.new_window("tab")
        new = self.driver.current_window_handle
        self.driver.switch_to.window(old)
        self.driver.close()
        self.driver.switch_to.window(new)

    def type_into(self, element_id, keys):
        element = self.driver.find_element(By.ID, element_id)
        if keys:
            element.send_keys(keys)
        else:  # WebKitWebDriver refuses to type nothing
            self.element_script(element_id, "element.focus();")

    def click(self, element_id):
        self.driver.find_element(By.ID, element_id).click()

    def click_link(self, text):
        self.driver.find_element(By.LINK_TEXT, text).click()

    def paste_keys(self):
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("v").key_up(
            Keys.CONTROL
        ).perform()

    def screenshot(self, path):
        self.driver.save_screenshot(str(path))

    def accessible_name(self, element_id):
        return self.driver.find_element(By.ID, element_id).accessible_name

    def quit_driver(self):
        if self.driver is not None:
            try:
                self.driver.quit()
            finally:
                self.driver = None


class Chromium(SeleniumBrowser):
    name = "chromium"

    def __init__(self, size, cache=True):
        super().__init__()
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for flag in CHROMIUM_FLAGS + [
            f"--user-data-dir={self.folder}/profile",
            "--window-size=%d,%d" % size,
        ]:
            options.add_argument(flag)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
        self.service = ChromiumService(CHROMEDRIVER, **process_options())
        self.driver = webdriver.Chrome(service=self.service, options=options)
        _started.append(self.service.process)
        self.driver.set_page_load_timeout(WAIT_SECONDS)
        self.driver.set_script_timeout(WAIT_SECONDS)
        self.preloads = []
        if not cache:
            self.cdp("Network.enable")
            self.cdp("Network.setCacheDisabled", cacheDisabled=True)

    def cdp(self, command, **params):
        return self.driver.execute_cdp_cmd(command, params)

    def new_tab(self):
        super().new_tab()
        self.preloads.clear()  # the scripts went with their tab

    def preload(self, script):
        self.preloads.append(
            self.cdp("Page.addScriptToEvaluateOnNewDocument", source=script)["identifier"]
        )
        return True

    def forget_preloads(self):
        while self.preloads:
            self.cdp("Page.removeScriptToEvaluateOnNewDocument", identifier=self.preloads.pop())

    def set_view(self, size, scheme, phone=False):
        width, height = size
        self.cdp(
            "Emulation.setDeviceMetricsOverride",
            width=width,
            height=height,
            deviceScaleFactor=1,
            mobile=phone,
        )
        self.cdp(
            "Emulation.setEmulatedMedia",
            features=[{"name": "prefers-color-scheme", "value": scheme}],
        )
        self.scheme = scheme
        return size

    def reset_view(self):
        self.cdp("Emulation.clearDeviceMetricsOverride")
        self.cdp("Emulation.setEmulatedMedia", features=[])
        self.scheme = LIGHT

    def key_event(self, key_type, auto_repeat=False):
        """One raw event of the Enter key, as a keyboard sends it."""
        params = {
            "type": key_type,
            "key": "Enter",
            "code": "Enter",
            "windowsVirtualKeyCode": KEY_CODE_ENTER,
            "nativeVirtualKeyCode": KEY_CODE_ENTER,
        }
        if key_type == "keyDown":
            params.update(text="\r", unmodifiedText="\r", autoRepeat=auto_repeat)
        self.cdp("Input.dispatchKeyEvent", **params)

    def press_enter(self):
        self.hold_enter()
        self.release_enter()

    def hold_enter(self):
        self.key_event("keyDown")

    def repeat_enter(self):
        self.key_event("keyDown", auto_repeat=True)

    def release_enter(self):
        self.key_event("keyUp")

    def commit_text(self, text):
        """Text typed as an input method commits it: what no key carries, as an emoji."""
        self.cdp("Input.insertText", text=text)

    def paste(self, text):
        """Pastes text into the focused field through the clipboard, with Ctrl+V."""
        self.cdp(
            "Browser.grantPermissions",
            permissions=["clipboardReadWrite", "clipboardSanitizedWrite"],
        )
        self.run("return navigator.clipboard.writeText(arguments[0])", text)
        self.paste_keys()

    def accessible_name(self, element_id):
        document = self.cdp("DOM.getDocument")["root"]["nodeId"]
        node = self.cdp("DOM.querySelector", nodeId=document, selector="#" + element_id)
        tree = self.cdp(
            "Accessibility.getPartialAXTree", nodeId=node["nodeId"], fetchRelatives=False
        )
        # Older Chromium keeps the spaces that end a label's text.
        return tree["nodes"][0]["name"]["value"].strip()

    def console_errors(self):
        return [entry for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]

    def requested_urls(self):
        urls = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                urls.append(message["params"]["request"]["url"])
        return urls

    def quit(self):
        try:
            self.quit_driver()
        finally:
            stop_process(self.service.process)
            super().quit()


class OnXvfb:
    """A browser with a window on a display of its own, which it closes as it quits, and
    Enter as a real keyboard's, from the X server: held, it repeats as keys do. Needs
    stop(), which stops the browser."""

    display = None

    def quit(self):
        try:
            self.stop()
        finally:
            self.display.close()
            super().quit()

    def window_pid(self):
        raise NotImplementedError

    def paste(self, text):
        """Pastes text into the focused field through the X clipboard, with Ctrl+V."""
        self.display.set_clipboard(text)
        self.paste_keys()

    def x_enter(self, action):
        self.display.focus_window_of(self.window_pid())
        self.display.xdotool(action, X_ENTER)

    def press_enter(self):
        self.x_enter("key")

    def hold_enter(self):
        self.x_enter("keydown")

    def repeat_enter(self):
        time.sleep(X_REPEAT_WAIT_SECONDS)

    def release_enter(self):
        self.x_enter("keyup")


class SchemeAtStart:
    """Light or dark as the browser takes it when it starts: a switch starts it again, on
    the page it had open. Needs start(size, scheme) and stop()."""

    def switch_scheme(self, size, scheme):
        if scheme != self.scheme:
            url = self.current_url()
            self.stop()
            self.start(size, scheme)
            self.go(url)

    def reset_view(self):
        if self.scheme != LIGHT:
            self.stop()
            self.start(DESKTOP_SIZE, LIGHT)


class Firefox(SchemeAtStart, OnXvfb, Browser):
    name = "firefox"

    def __init__(self, size):
        super().__init__()
        self.display = Display(self.folder)
        self.profile = pathlib.Path(self.folder) / "profile"
        self.profile.mkdir()
        self.process = self.session = None
        self.untold_errors, self.untold_requests = [], []
        # The scripts' sources, to be added again when the browser starts again.
        self.preloads = {}
        self.start(size, LIGHT)

    def start(self, size, scheme):
        prefs = dict(FIREFOX_PREFS, **{FIREFOX_SCHEME_PREF: FIREFOX_SCHEMES[scheme]})
        (self.profile / "user.js").write_text(
            "".join(f"user_pref({json.dumps(k)}, {json.dumps(v)});\n" for k, v in prefs.items())
        )
        (self.profile / BIDI_SERVER_FILE).unlink(missing_ok=True)
        # A first page of its own, not about:blank: on a blank page the window gives the
        # keyboard to the address bar, where Enter from the X server would go.
        self.process = start_process(
            [FIREFOX, "--remote-debugging-port=0", "--no-remote", "--new-instance"]
            + ["--profile", str(self.profile)]
            + ["--width", str(size[0]), "--height", str(size[1]), "data:text/html,"],
            env=self.display.env,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        self.session = bidi.Session(self.bidi_url(), WAIT_SECONDS)
        version = self.session.command("session.new", capabilities={})["capabilities"][
            "browserVersion"
        ]
        self.runs_preloads = int(version.split(".")[0]) >= FIREFOX_CLEAN_PRELOADS
        self.context = self.session.command("browsingContext.getTree")["contexts"][0]["context"]
        self.session.command(
            "session.subscribe", events=["log.entryAdded", "network.beforeRequestSent"]
        )
        self.scheme = scheme
        sources = list(self.preloads.values())
        self.preloads = {}
        for script in sources:
            self.preload(script)

    def stop(self):
        # What the session has told and no one has asked for yet outlives it.
        self.untold_errors = self.console_errors()
        self.untold_requests = self.requested_urls()
        try:
            try:
                self.session.command("browser.close")
            except Exception:  # the browser may be gone already: it is stopped below
                pass
            self.session.close()
        finally:
            stop_process(self.process)

    def bidi_url(self):
        # With port 0 Firefox picks a free port, and names it in the profile.
        named = self.profile / BIDI_SERVER_FILE
        if not wait_until(lambda: named.is_file() and named.stat().st_size > 0):
            raise RuntimeError("quorvane: Firefox: no WebDriver BiDi within %d s" % WAIT_SECONDS)
        time.sleep(POLL_SECONDS)  # written, but perhaps not yet whole
        port = json.loads(named.read_text())["ws_port"]
        return f"ws://127.0.0.1:{port}/session"

    def window_pid(self):
        return self.process.pid

    def x_enter(self, action):
        # Keys from the X server go to what has the focus in the browser's window: the
        # page's tab, once it is the active one.
        self.session.command("browsingContext.activate", context=self.context)
        super().x_enter(action)

    def go(self, url):
        self.session.command(
            "browsingContext.navigate", context=self.context, url=url, wait="complete"
        )

    def call(self, target, script, *args):
        answer = self.session.command(
            "script.callFunction",
            functionDeclaration=f"function () {{ {script}\n}}",
            arguments=[bidi.local_value(arg) for arg in args],
            awaitPromise=True,
            target=target,
        )
        if answer["type"] == "exception":
            raise bidi.BiDiError(answer["exceptionDetails"]["text"])
        return bidi.python_value(answer["result"])

    def run(self, script, *args):
        return self.call({"context": self.context}, script, *args)

    def current_url(self):
        return self.run("return location.href")

    def new_tab(self):
        """Closes the page's tab for a new, empty one, as a player closes a page and later
        opens it again."""
        old = self.context
        self.context = self.session.command("browsingContext.create", type="tab")["context"]
        self.session.command("browsingContext.close", context=old)

    def preload(self, script):
        if not self.runs_preloads:
            return False
        added = self.session.command(
            "script.addPreloadScript", functionDeclaration=f"() => {{ {script}\n}}"
        )["script"]
        self.preloads[added] = script
        return True

    def forget_preloads(self):
        while self.preloads:
            added, _ = self.preloads.popitem()
            self.session.command("script.removePreloadScript", script=added)

    def set_viewport(self, viewport):
        self.session.command("browsingContext.setViewport", context=self.context, viewport=viewport)

    def set_view(self, size, scheme, phone=False):
        self.switch_scheme(size, scheme)
        self.set_viewport({"width": size[0], "height": size[1]})
        return size

    def reset_view(self):
        super().reset_view()
        self.set_viewport(None)

    def keys(self, actions):
        self.session.command(
            "input.performActions",
            context=self.context,
            actions=[{"type": "key", "id": "keyboard", "actions": actions}],
        )

    def type_into(self, element_id, keys):
        self.element_script(element_id, "if (document.activeElement !== element) element.focus();")
        actions = []
        for key in keys:
            actions += [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]
        self.keys(actions)

    def commit_text(self, text):
        """Text typed as an input method commits it: what no key carries, as an emoji."""
        actions = []
        for character in text:
            actions += [
                {"type": "keyDown", "value": character},
                {"type": "keyUp", "value": character},
            ]
        self.keys(actions)

    def element_reference(self, element_id):
        return self.run("return document.getElementById(arguments[0])", element_id)

    def click(self, element_id):
        self.session.command(
            "input.performActions",
            context=self.context,
            actions=[
                {
                    "type": "pointer",
                    "id": "mouse",
                    "actions": [
                        {
                            "type": "pointerMove",
                            "x": 0,
                            "y": 0,
                            "origin": {
                                "type": "element",
                                "element": self.element_reference(element_id),
                            },
                        },
                        {"type": "pointerDown", "button": 0},
                        {"type": "pointerUp", "button": 0},
                    ],
                }
            ],
        )

    def click_link(self, text):
        link_id = self.run(
            "const link = [...document.links].find(a => a.textContent.trim() === arguments[0]);"
            " link.id = link.id || 'quorvane-test-link'; return link.id;",
            text,
        )
        self.click(link_id)

    def paste_keys(self):
        control = Keys.CONTROL
        self.keys(
            [
                {"type": "keyDown", "value": control},
                {"type": "keyDown", "value": "v"},
                {"type": "keyUp", "value": "v"},
                {"type": "keyUp", "value": control},
            ]
        )

    def screenshot(self, path):
        shot = self.session.command("browsingContext.captureScreenshot", context=self.context)
        pathlib.Path(path).write_bytes(base64.b64decode(shot["data"]))

    def accessible_name(self, element_id):
        """The name only as far as BiDi tells it: the element is found by its name."""
        name = self.element_script(element_id, "return element.labels[0].textContent.trim()")
        found = self.session.command(
            "browsingContext.locateNodes",
            context=self.context,
            locator={"type": "accessibility", "value": {"name": name}},
        )["nodes"]
        reference = self.element_reference(element_id)
        return name if any(node["sharedId"] == reference["sharedId"] for node in found) else None

    def console_errors(self):
        errors, self.untold_errors = self.untold_errors, []
        return errors + [
            entry
            for entry in self.session.take_events("log.entryAdded")
            if entry.get("level") == "error"
        ]

    def requested_urls(self):
        urls, self.untold_requests = self.untold_requests, []
        return urls + [
            event["request"]["url"]
            for event in self.session.take_events("network.beforeRequestSent")
        ]


class WebKit(SchemeAtStart, OnXvfb, SeleniumBrowser):
    name = "webkit"
    min_width = MINIBROWSER_MIN_WIDTH
    reports_console = False
    reports_requests = False
    field_limit = 524_288

    def __init__(self, size):
        super().__init__()
        self.display = Display(self.folder)
        self.service = None
        self.start(size, LIGHT)

    def start(self, size, scheme):
        env = dict(self.display.env, GTK_THEME=WEBKIT_THEMES[scheme], **self.own_folders())
        self.service = WebKitService(WEBKIT_DRIVER, env=env, **process_options())
        self.service.start()
        _started.append(self.service.process)
        options = WebKitOptions()
        options.binary_location = MINIBROWSER
        for flag in MINIBROWSER_FLAGS:
            options.add_argument(flag)
        self.driver = RemoteWebDriver(command_executor=self.service.service_url, options=options)
        self.driver.set_page_load_timeout(WAIT_SECONDS)
        self.driver.set_script_timeout(WAIT_SECONDS)
        self.scheme = scheme
        self.size_window(size)

    def own_folders(self):
        """MiniBrowser keeps its caches, service workers' among them, and its data in the
        user's XDG folders, which every MiniBrowser of the user's would share, at once: each
        browser here has folders of its own."""
        folders = {}
        for name in ("XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"):
            folders[name] = os.path.join(self.folder, name.lower())
            os.makedirs(folders[name], exist_ok=True)
        return folders

    def stop(self):
        try:
            self.quit_driver()
        finally:
            if self.service is not None:
                stop_process(self.service.process)
                self.service = None

    def preload(self, script):
        return False

    def forget_preloads(self):
        pass

    def size_window(self, size):
        """Sizes the window so that its view is size, or as near as the window allows."""
        self.driver.set_window_size(*size)
        # The view follows the window a moment later: until then it is wider than the window.
        wait_until(lambda: self.viewport()[0] <= self.driver.get_window_size()["width"])
        width, height = self.viewport()
        outer = self.driver.get_window_size()
        self.driver.set_window_size(
            outer["width"] + size[0] - width, outer["height"] + size[1] - height
        )
        return self.viewport()

    def set_view(self, size, scheme, phone=False):
        self.switch_scheme(size, scheme)
        return self.size_window(size)

    def window_pid(self):
        driver = self.service.process.pid
        children = pathlib.Path(f"/proc/{driver}/task/{driver}/children").read_text().split()
        return int(children[0])

    def commit_text(self, text):
        """Text as an emoji picker commits it: WebKit's keys carry no emoji, so it is pasted."""
        self.paste(text)

    def console_errors(self):
        return None

    def requested_urls(self):
        return None


def open_browser(engine, size=DESKTOP_SIZE, **options):
    """Starts engine's browser, with a view of size to begin with."""
    kinds = {"chromium": Chromium, "firefox": Firefox, "webkit": WebKit}
    if engine not in kinds:
        raise ValueError(f"quorvane: no browser engine {engine!r} (one of {', '.join(ENGINES)})")
    return kinds[engine](size, **options)
