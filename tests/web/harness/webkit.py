"""WebKitGTK's driver: Debian's webkit2gtk-driver (WebKitWebDriver and its MiniBrowser),
through Selenium, on a desktop of its own. Its window is never narrower than MIN_WIDTH;
light or dark is the GTK theme it starts with, so a switch starts it again; it runs no
script before a page's own and tells neither console errors nor requests; its send_keys
cannot type an emoji, so such text is pasted, from the X clipboard."""

import pathlib

from harness import processes
from harness.browser import LIGHT, OnXvfb, SchemeAtStart, SeleniumBrowser, dying_with_tests
from harness.wait import WAIT_SECONDS, wait_until
from selenium.webdriver.remote.webdriver import WebDriver
from selenium.webdriver.webkitgtk.options import Options
from selenium.webdriver.webkitgtk.service import Service

WEBKIT_DRIVER = "/usr/bin/WebKitWebDriver"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
# WebKitGTK takes light or dark from the GTK theme's variant.
THEMES = {"light": "Adwaita", "dark": "Adwaita:dark"}
# Under automation MiniBrowser takes none of its settings from the command line: it neither
# prints the console's messages nor lets a script fill the clipboard, whatever it is told.
MINIBROWSER_FLAGS = ["--automation"]
MIN_WIDTH = 447


class WebKit(SchemeAtStart, OnXvfb, SeleniumBrowser):
    name = "webkit"
    min_width = MIN_WIDTH
    reports_console = False
    reports_requests = False
    field_limit = 524_288

    def __init__(self, size):
        super().__init__()
        self.open_desktop()
        self.service = None
        self.start(size, LIGHT)

    def start(self, size, scheme):
        # MiniBrowser keeps its caches, service workers' among them, and its data in the XDG
        # folders, which every MiniBrowser of the user's would share, at once: the desktop's
        # are its own.
        env = dict(self.desktop.env, GTK_THEME=THEMES[scheme])
        self.service = dying_with_tests(Service)(WEBKIT_DRIVER, env=env)
        self.service.start()
        processes.keep(self.service.process)
        options = Options()
        options.binary_location = MINIBROWSER
        for flag in MINIBROWSER_FLAGS:
            options.add_argument(flag)
        self.driver = WebDriver(command_executor=self.service.service_url, options=options)
        self.driver.set_page_load_timeout(WAIT_SECONDS)
        self.driver.set_script_timeout(WAIT_SECONDS)
        self.scheme = scheme
        self.size_window(size)

    def stop(self):
        try:
            self.quit_driver()
        finally:
            if self.service is not None:
                processes.stop(self.service.process)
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
