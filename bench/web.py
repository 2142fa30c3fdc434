#!/usr/bin/env python3
"""Measures the web page against the same page playing a minimal program and prints a table.

Usage: web.py PAGE_FOLDER MINIMAL_GAME_SCRIPT

PAGE_FOLDER is the page as shipped; MINIMAL_GAME_SCRIPT is bench/minimal.cpp built and
wrapped as the game is. The baseline is PAGE_FOLDER with its game replaced by that script,
so both pages load the same host, view and style, from the same server on 127.0.0.1. The
weight is every file the page loads, each compressed by gzip -9; the time runs from the
start of the page's navigation to the moment its program first waits for input, as headless
Chromium measures it, the two pages taking turns. A goal missed fails the run.
"""

import datetime
import functools
import gzip
import http.server
import os
import pathlib
import shutil
import statistics
import sys
import tempfile
import threading

# The page tests' driver of browsers, Chromium's here.
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "web"))
import browsers  # noqa: E402

RUNS = 7
GOAL = 1.10
# What the page loads: the page itself, its scripts, its style and its icon.
LOADED = [
    "index.html",
    "quorvane.js",
    "quorvane-host.js",
    "quorvane-game.js",
    "quorvane.css",
    "quorvane.svg",
]
FIRST_WAIT = "quorvane-first-wait"


def weight(folder):
    return sum(len(gzip.compress((folder / name).read_bytes(), 9, mtime=0)) for name in LOADED)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(root):
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(QuietHandler, directory=str(root))
    )
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def first_wait_ms(browser, url):
    browser.go("about:blank")
    browser.go(url)
    time = browser.wait_for(
        "const m = performance.getEntriesByName(arguments[0]);"
        " return m.length ? m[0].startTime : null;",
        FIRST_WAIT,
    )
    if time is None:
        sys.exit(f"bench/web.py: {url}: no first prompt in {browsers.WAIT_SECONDS} s")
    return time


def row(name, game, baseline, unit, goal):
    ratio = game / baseline if game and baseline else None
    met = ratio is not None and ratio <= goal
    shown = f"{ratio:.3f}" if ratio is not None else "n/a"
    print(
        f"| {name} | {game:.0f} {unit} | {baseline:.0f} {unit} | {shown} | <= {goal} | "
        f"{'met' if met else 'MISSED'} |"
    )
    return met


def main():
    if len(sys.argv) != 3:
        sys.exit(f"usage: {sys.argv[0]} PAGE_FOLDER MINIMAL_GAME_SCRIPT")
    page, minimal_script = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    with tempfile.TemporaryDirectory() as work:
        root = pathlib.Path(work)
        shutil.copytree(page, root / "game")
        shutil.copytree(page, root / "minimal")
        shutil.copyfile(minimal_script, root / "minimal" / "quorvane-game.js")
        server = serve(root)
        # Every load as a first visit: nothing from the cache.
        browser = browsers.open_browser("chromium", cache=False)
        try:
            base = f"http://127.0.0.1:{server.server_address[1]}"
            times = {"game": [], "minimal": []}
            for _ in range(RUNS):
                for name, found in times.items():
                    found.append(first_wait_ms(browser, f"{base}/{name}/index.html"))
        finally:
            browser.quit()
            server.shutdown()
        print(
            f"Quorvane web benchmark, {datetime.date.today()}, {os.cpu_count()} cores, "
            f"headless Chromium; times are medians of {RUNS} runs"
        )
        print()
        print("| measure | game | baseline | ratio | goal | |")
        print("| --- | --- | --- | --- | --- | --- |")
        met = row(
            "page weight, gzipped (baseline: minimal program)",
            weight(root / "game"),
            weight(root / "minimal"),
            "bytes",
            GOAL,
        )
        met &= row(
            "time to the first prompt (baseline: minimal program)",
            statistics.median(times["game"]),
            statistics.median(times["minimal"]),
            "ms",
            GOAL,
        )
    sys.exit(0 if met else 1)


if __name__ == "__main__":
    main()
