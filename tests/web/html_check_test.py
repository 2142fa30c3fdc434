#!/usr/bin/env python3
"""The page, its manual, its stylesheet and its SVGs, as built, checked by the Nu HTML
Checker: no error, and no warning or note either (--Werror). The page and the manual are
served from 127.0.0.1, as from a host: opened from their files, their
Content-Security-Policy's 'self' would be no origin at all, and the checker would take every
file they load for one it blocks.

Usage: html_check_test.py JAVA VNU_JAR PAGE_FOLDER DRAWN_FOLDER

PAGE_FOLDER is the page as shipped, unpacked; DRAWN_FOLDER is where the build made it, with
the SVGs it drew the icons from, which the page's folder does not hold.
"""

import pathlib
import subprocess
import sys

from harness.facts import FILE
from harness.server import Site

# The longest the checker may take: it starts a Java virtual machine.
CHECK_SECONDS = 300
# The checker asks for no page of this machine's own unless told to.
ALLOW_THIS_MACHINE = "-Dnu.validator.servlet.allow-forbidden-hosts=true"


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    java, jar, folder, drawn = sys.argv[1:]
    folder = pathlib.Path(folder)
    svgs = sorted(folder.glob("*.svg")) + sorted(pathlib.Path(drawn).glob("*.svg"))
    site = Site(folder)
    try:
        pages = [site.base_url + FILE[key] for key in ("page", "manual")]
        files = [str(path) for path in [folder / FILE["style"]] + svgs]
        checker = [java, ALLOW_THIS_MACHINE, "-jar", jar, "--Werror"]
        checker += ["--also-check-css", "--also-check-svg"]
        checked = subprocess.run(checker + pages + files, timeout=CHECK_SECONDS, check=False)
    finally:
        site.stop()
    if checked.returncode != 0:
        sys.exit(f"quorvane: the Nu HTML Checker: errors or warnings (status {checked.returncode})")
    print(f"The Nu HTML Checker found no error and no warning in {len(pages + files)} files.")


if __name__ == "__main__":
    main()
