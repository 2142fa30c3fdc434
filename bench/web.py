#!/usr/bin/env python3
"""Measures the web page against the same page playing a minimal program and prints a table.

Usage: web.py PAGE_FOLDER MINIMAL_GAME NODE LIGHTHOUSE

PAGE_FOLDER is the page as shipped; MINIMAL_GAME is bench/minimal.cpp built as the game is,
gzipped as the zip holds the game; NODE runs LIGHTHOUSE, Lighthouse's command (npm's
lighthouse, as web/package-lock.json pins it). The baseline is PAGE_FOLDER with its game
replaced by that one, so both pages load the same host, view and style, from the same server
on 127.0.0.1, which compresses nothing, in Debian's Chromium, headless.

The weight is what a first visit costs: every file the server sends in full from the page's
opening until its service worker is active, the files the worker keeps for offline play
among them, each as gzip -9 compresses it but the game, sent as it is gzipped, a file sent
twice counted twice (the worker revalidates what the page loaded, which costs a 304 and no
file). It must stay within
WEIGHT_BUDGET bytes; the minimal page's is shown beside it. The time runs from the start of
the page's navigation to the moment its program first waits for input, each load a first
visit (no HTTP cache, no worker), the two pages taking turns, each first every other run;
it must stay within TIME_GOAL of the minimal page's. Lighthouse then loads each page as a
first visit on its default profile, a phone on a slow 4G network with a CPU four times
slower, both simulated, LIGHTHOUSE_RUNS times each, taking turns: the median of its largest
contentful paint must come within LCP_GOAL_MS, and that of its performance score reach
PERFORMANCE_GOAL. That paint must be the game's own: an element of what the game writes on
(GAME_OUTPUT), not the page's text beside it. Chromium is asked which
element it was (a PerformanceObserver's largest-contentful-paint, buffered), on a first visit
at the size of Lighthouse's phone, as its report gives it; Lighthouse's own account of the
element fails against Debian's Chromium. A goal missed, or that paint another's, fails the
run.
"""

import collections
import datetime
import gzip
import json
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile

# The web tests' harness: Chromium's driver, the static server, what the page promises.
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "web"))
from harness import browsers, processes  # noqa: E402
from harness.browser import LIGHT  # noqa: E402
from harness.chromium import CHROMIUM, FLAGS  # noqa: E402
from harness.facts import FILE, FIRST_WAIT_MARK  # noqa: E402
from harness.server import GZIPPED, Site  # noqa: E402
from harness.wait import WAIT_SECONDS, wait_until  # noqa: E402
from harness.worker import reseal  # noqa: E402

RUNS = 21
TIME_GOAL = 1.10
WEIGHT_BUDGET = 110_000
LIGHTHOUSE_RUNS = 5
LCP_GOAL_MS = 1800
PERFORMANCE_GOAL = 0.98
# Far longer than a run of Lighthouse takes (some 10 s), for a busy machine.
LIGHTHOUSE_SECONDS = 300
OK = 200
# Where the game's own output stands: the console's screen and its prompt (web/index.html.in).
GAME_OUTPUT = "#screen, #prompt"


def sent_size(path):
    """The bytes a host that compresses what it sends sends of path: as gzip -9 compresses
    it, but a file gzipped already, which it sends as it is."""
    if path.name.endswith(GZIPPED):
        return path.stat().st_size
    return len(gzip.compress(path.read_bytes(), 9, mtime=0))


def wait_for_first_prompt(browser, url):
    """Milliseconds from the navigation's start to the program's first wait."""
    times = browser.wait_for("page.markTimes", FIRST_WAIT_MARK)
    if times is None:
        sys.exit(f"bench/web.py: {url}: no first prompt in {WAIT_SECONDS} s")
    return times[0]


def first_visit_weight(site, name):
    """The bytes, gzipped, of each file sent in full on a first visit to the site's folder
    name, in a browser of its own."""
    browser = browsers.open_browser("chromium")
    try:
        seen = len(site.requests)
        url = f"{site.base_url}{name}/{FILE['page']}"
        browser.go(url)
        wait_for_first_prompt(browser, url)
        if not wait_until(
            lambda: (browser.call("app.registration") or {}).get("active") == "activated"
        ):
            sys.exit(f"bench/web.py: {url}: no worker active in {WAIT_SECONDS} s")
    finally:
        browser.quit()
    sent = collections.Counter()
    for path, status in site.requests[seen:]:
        if status == OK:
            sent[path] += sent_size(site.folder / path.lstrip("/"))
    return sent


def first_wait_ms(browser, origin, url):
    # A first visit each time: nothing from the HTTP cache (the browser is told so), and no
    # worker or cache of an earlier visit.
    browser.go("about:blank")
    browser.cdp(
        "Storage.clearDataForOrigin", origin=origin, storageTypes="service_workers,cache_storage"
    )
    browser.go(url)
    return wait_for_first_prompt(browser, url)


def lighthouse(node, command, url, work):
    """Lighthouse's largest contentful paint (ms) and performance score for a first visit of
    url, and the screen it emulated: (width, height) in CSS pixels."""
    report = work / "lighthouse.json"
    run = processes.start(
        [
            node,
            command,
            url,
            "--only-categories=performance",
            "--output=json",
            f"--output-path={report}",
            f"--chrome-flags={' '.join(FLAGS)}",
            "--quiet",
        ],
        # Chromium's profile for the run goes to the benchmark's own temporary folder.
        env=dict(os.environ, CHROME_PATH=CHROMIUM, TMPDIR=str(work)),
        stdout=subprocess.PIPE,
        stderr=subprocess.STDOUT,
        text=True,
    )
    try:
        said, _ = run.communicate(timeout=LIGHTHOUSE_SECONDS)
    except subprocess.TimeoutExpired:
        sys.exit(f"bench/web.py: {url}: Lighthouse ran past {LIGHTHOUSE_SECONDS} s")
    finally:
        processes.stop(run)
    if run.returncode != 0:
        sys.exit(f"bench/web.py: {url}: Lighthouse failed ({run.returncode}):\n{said}")
    result = json.loads(report.read_text())
    report.unlink()
    lcp = result["audits"]["largest-contentful-paint"].get("numericValue")
    score = result["categories"]["performance"]["score"]
    if lcp is None or score is None:
        sys.exit(f"bench/web.py: {url}: Lighthouse measured no paint or score")
    screen = result["configSettings"]["screenEmulation"]
    return lcp, score, (screen["width"], screen["height"])


def largest_paint(url, screen):
    """[the element of the largest contentful paint of a first visit of url in a view of
    screen's size, as a phone, whether it is the game's output, its text's start]."""
    browser = browsers.open_browser("chromium", cache=False)
    try:
        browser.set_view(screen, LIGHT, phone=True)
        browser.go(url)
        wait_for_first_prompt(browser, url)
        browser.call("look.painted")
        painted = browser.call("look.largestPaint", GAME_OUTPUT)
    finally:
        browser.quit()
    if painted is None:
        sys.exit(f"bench/web.py: {url}: Chromium reports no largest contentful paint")
    return painted


def ratio_row(name, game, baseline, unit, goal):
    ratio = game / baseline
    met = ratio <= goal
    print(
        f"| {name} | {game:.0f} {unit} | {baseline:.0f} {unit} | {ratio:.3f} | <= {goal} | "
        f"{'met' if met else 'MISSED'} |"
    )
    return met


def budget_row(name, game, baseline, unit, budget):
    met = game <= budget
    print(
        f"| {name} | {game} {unit} | {baseline} {unit} | {game / baseline:.3f} | "
        f"<= {budget:,} {unit} | {'met' if met else 'MISSED'} |"
    )
    return met


def floor_row(name, game, baseline, floor):
    met = game >= floor
    print(
        f"| {name} | {game:.2f} | {baseline:.2f} | {game / baseline:.3f} | >= {floor} | "
        f"{'met' if met else 'MISSED'} |"
    )
    return met


def main():
    if len(sys.argv) != 5:
        sys.exit(f"usage: {sys.argv[0]} PAGE_FOLDER MINIMAL_GAME NODE LIGHTHOUSE")
    page, minimal_game = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    node, lighthouse_command = sys.argv[3:]
    with tempfile.TemporaryDirectory() as work:
        root = pathlib.Path(work)
        shutil.copytree(page, root / "game")
        shutil.copytree(page, root / "minimal")
        shutil.copyfile(minimal_game, root / "minimal" / FILE["gameWasm"])
        # Its worker keeps the minimal program, by that program's digest.
        reseal(root / "minimal")
        site = Site(root, "/")
        try:
            weights = {name: first_visit_weight(site, name) for name in ("game", "minimal")}
            times = {"game": [], "minimal": []}
            browser = browsers.open_browser("chromium", cache=False)
            try:
                # Each page first every other run: neither gains from going second.
                for run in range(RUNS):
                    for name in sorted(times, reverse=run % 2 == 1):
                        url = f"{site.base_url}{name}/{FILE['page']}"
                        times[name].append(first_wait_ms(browser, site.origin, url))
            finally:
                browser.quit()
            painted = {"game": [], "minimal": []}
            scores = {"game": [], "minimal": []}
            for run in range(LIGHTHOUSE_RUNS):
                for name in sorted(painted, reverse=run % 2 == 1):
                    url = f"{site.base_url}{name}/{FILE['page']}"
                    lcp, score, screen = lighthouse(node, lighthouse_command, url, root)
                    painted[name].append(lcp)
                    scores[name].append(score)
            largest = {
                name: largest_paint(f"{site.base_url}{name}/{FILE['page']}", screen)
                for name in painted
            }
        finally:
            site.stop()
    print(
        f"Quorvane web benchmark, {datetime.date.today()}, {os.cpu_count()} cores, "
        f"headless Chromium; times are medians of {RUNS} runs, Lighthouse's of "
        f"{LIGHTHOUSE_RUNS}"
    )
    print()
    print("| measure | game | baseline | ratio | goal | |")
    print("| --- | --- | --- | --- | --- | --- |")
    met = budget_row(
        "first visit's weight, gzipped (baseline: minimal program)",
        sum(weights["game"].values()),
        sum(weights["minimal"].values()),
        "bytes",
        WEIGHT_BUDGET,
    )
    met &= ratio_row(
        "time to the first prompt (baseline: minimal program)",
        statistics.median(times["game"]),
        statistics.median(times["minimal"]),
        "ms",
        TIME_GOAL,
    )
    met &= budget_row(
        "largest contentful paint, Lighthouse's phone (baseline: minimal program)",
        round(statistics.median(painted["game"])),
        round(statistics.median(painted["minimal"])),
        "ms",
        LCP_GOAL_MS,
    )
    met &= floor_row(
        "performance score, Lighthouse's phone (baseline: minimal program)",
        statistics.median(scores["game"]),
        statistics.median(scores["minimal"]),
        PERFORMANCE_GOAL,
    )
    print()
    print(f"The largest contentful paint, at {screen[0]}x{screen[1]}:")
    for name, (element, own, text) in largest.items():
        print(f"- {name}: {element}, {'the program' if own else 'NOT the program'}: {text!r}")
    met &= largest["game"][1]
    print()
    print("| file sent on the first visit | bytes sent, gzipped |")
    print("| --- | --- |")
    for path, size in sorted(weights["game"].items()):
        print(f"| {path.removeprefix('/game/')} | {size} |")
    sys.exit(0 if met else 1)


if __name__ == "__main__":
    main()
