"""Orca's own command, run with two changes that a test needs: another Orca of the same user
(their own screen reader, on their own desktop) does not keep it from starting, and its
debug log is written a line at a time, as the test reads it while Orca runs. Orca leaves
that log to Python's buffer, which holds what was said back until kilobytes more come: the
command opens the log with an open() that buffers a line at most (the command of Orca 43 and
of 48 alike opens it with open(path, 'w')).

Usage: python3 -I run_orca.py ORCA_COMMAND [ORCA_OPTION...]
(-I: the folder of this file, whose modules' names may be Orca's, is not searched.)
"""

import builtins
import importlib.machinery
import importlib.util
import sys


def open_by_lines(file, mode="r", *args, **kwargs):
    if "w" in mode and not args:
        kwargs.setdefault("buffering", 1)
    return builtins.open(file, mode, *args, **kwargs)


def main():
    loader = importlib.machinery.SourceFileLoader("orca_command", sys.argv.pop(1))
    command = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
    loader.exec_module(command)
    command.otherOrcas = lambda: []
    command.open = open_by_lines
    sys.exit(command.main())


if __name__ == "__main__":
    main()
