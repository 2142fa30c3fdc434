"""One way to drive a page in Chromium, Firefox ESR or WebKitGTK, whichever the engine.

open_browser(engine) starts the browser, with its driver and, where the engine needs a
display, a desktop of its own; the Browser it returns (browser.py) opens pages, runs
scripts, types, pastes, sizes the view, switches light and dark, takes screenshots and
tells the console errors and requests where the engine reports them. quit() stops every
process it started; so does the end of the program, or a signal that ends it
(processes.py). chromium.py, firefox.py and webkit.py each say what their engine's driver
is, and what it cannot do.

Needs Debian's python3-selenium and python3-websocket, and the browsers' packages.
"""

from harness.browser import DESKTOP_SIZE
from harness.chromium import Chromium
from harness.firefox import Firefox
from harness.webkit import WebKit

ENGINES = {engine.name: engine for engine in (Chromium, Firefox, WebKit)}


def open_browser(engine, size=DESKTOP_SIZE, **options):
    """Starts engine's browser, with a view of size to begin with."""
    if engine not in ENGINES:
        raise ValueError(f"quorvane: no browser engine {engine!r} (one of {', '.join(ENGINES)})")
    return ENGINES[engine](size, **options)
