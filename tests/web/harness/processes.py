"""The processes the web tests start, and their end.

Each process runs as the leader of a process group of its own, so that stopping it stops
what it started in its group too, and dies with the tests should they be killed outright:
setpriv sets its parent-death signal before it runs the command. (A preexec_fn would set it
between fork and exec, which is unsafe once threads run, and the page's servers are
threads.) The parent whose death it follows is the thread that started it: the tests start
processes from their main thread alone. The tests' process is the subreaper of all it
starts, so that a process that leaves its group and outlives its parent (Firefox's crash
helper does) becomes its child, and is stopped too.

Whatever is still running at the program's end, or at a SIGTERM or SIGHUP, is stopped, the
last started first, and so are the temporary folders made here removed and what at_end()
was given done (a desktop that keeps its logs); the signal then ends the program as it
would have. A stop is never left half done: a signal that comes meanwhile is taken once it
is over.
"""

import atexit
import contextlib
import ctypes
import os
import pathlib
import shutil
import signal
import subprocess
import sys
import tempfile

from harness.wait import wait_until

SETPRIV = "/usr/bin/setpriv"
# Before a command: the kernel kills it when the thread that started it ends.
DIE_WITH_PARENT = [SETPRIV, "--pdeathsig", "KILL", "--"]
STOP_SECONDS = 15
# Signals that end the tests, which stop what they started first.
ENDING_SIGNALS = (signal.SIGTERM, signal.SIGHUP)
PR_SET_CHILD_SUBREAPER = 36  # from <linux/prctl.h>

# Each process started and not yet stopped, each temporary folder not yet removed, and each
# function to call at the end, in the order given: the end goes through them last first.
_to_end = []
# How many stops are under way, and the signals that came meanwhile.
_stopping = 0
_held_signals = []


def start(command, **options):
    """Starts command (standard input: none, unless options say) as the leader of a process
    group of its own, to be stopped at the end, and dying with the tests."""
    options.setdefault("stdin", subprocess.DEVNULL)
    process = subprocess.Popen(DIE_WITH_PARENT + list(command), start_new_session=True, **options)
    return keep(process)


def keep(process):
    """Stops process, the leader of its own process group, at the end unless it is stopped
    before: for one that another module started, as Selenium starts a driver."""
    _to_end.append(process)
    return process


def at_end(function):
    """Calls function at the end, unless forgotten before, in its turn among the processes:
    what was given later is ended first."""
    _to_end.append(function)
    return function


def forget(thing):
    """thing, a function given to at_end() or a folder from temporary_folder(), is left
    alone at the end."""
    if thing in _to_end:
        _to_end.remove(thing)


def temporary_folder(name):
    """A new folder, private, in the temporary folder, its name beginning with name; removed
    at the end unless remove_folder() removes it before."""
    folder = pathlib.Path(tempfile.mkdtemp(prefix=f"quorvane-{name}-"))
    _to_end.append(folder)
    return folder


def remove_folder(folder):
    forget(folder)
    shutil.rmtree(folder, ignore_errors=True)


def name(process):
    """The program that process runs."""
    command = process.args
    return (
        command[len(DIE_WITH_PARENT)]
        if command[: len(DIE_WITH_PARENT)] == DIE_WITH_PARENT
        else command[0]
    )


@contextlib.contextmanager
def uninterrupted():
    """Holds a signal that ends the tests, or a SIGINT, back until the end of the block."""
    global _stopping
    _stopping += 1
    try:
        yield
    finally:
        _stopping -= 1
        if not _stopping and _held_signals:
            _on_signal(_held_signals.pop(0), None)


def stop(process):
    """Stops process and everything in its process group, unless it was stopped already:
    asked first, then killed. The leader is reaped last, so that its id, the group's, is
    given to no other process meanwhile."""
    if process not in _to_end:
        return
    with uninterrupted():
        for sent in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(process.pid, sent)
            except (ProcessLookupError, PermissionError):
                break  # the whole group has ended, its leader reaped
            if wait_until(lambda: not group_members(process.pid), STOP_SECONDS):
                break
        _to_end.remove(process)
        process.wait(STOP_SECONDS)


def process_state(pid):
    """A process's state, parent and process group, as /proc has them, or Nones once it has
    ended."""
    try:
        stat = pathlib.Path("/proc", str(pid), "stat").read_text()
    except OSError:
        return None, None, None
    # The command's name, in parentheses, may hold anything: the fields follow its end.
    state, parent, group = stat[stat.rindex(")") + 2 :].split()[:3]
    return state, int(parent), int(group)


def running_processes():
    """(pid, state, parent, process group) of every process, but those that have ended."""
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            state, parent, group = process_state(entry)
            if state is not None:
                yield int(entry), state, parent, group


def group_members(group):
    """The processes of a process group that still run. An exited leader not yet reaped
    keeps its id, and so the group's, from being given to another."""
    return [pid for pid, state, _, of in running_processes() if of == group and state != "Z"]


def orphans():
    """The children of the tests' process that it did not start, and that still run: it
    adopted them as the subreaper. Those that have ended are reaped."""
    me = os.getpid()
    started = {process.pid for process in _to_end if isinstance(process, subprocess.Popen)}
    found = []
    for pid, state, parent, _ in running_processes():
        if parent != me or pid in started:
            continue
        if state == "Z":
            with contextlib.suppress(ChildProcessError):
                os.waitpid(pid, os.WNOHANG)
        else:
            found.append(pid)
    return found


def stop_orphans():
    """Ends whatever left its process group and outlived its parent: asked, then killed."""
    with uninterrupted():
        for sent in (signal.SIGTERM, signal.SIGKILL):
            for pid in orphans():
                with contextlib.suppress(ProcessLookupError):
                    os.kill(pid, sent)
            if wait_until(lambda: not orphans(), STOP_SECONDS):
                return


def end():
    """Stops every process still running and calls what at_end() was given, the last
    first; then stops the orphans. Each is ended whatever the others do."""
    with uninterrupted():
        while _to_end:
            last = _to_end[-1]
            try:
                if isinstance(last, subprocess.Popen):
                    stop(last)
                elif isinstance(last, pathlib.Path):
                    remove_folder(last)
                else:
                    _to_end.pop()
                    last()
            except Exception as error:  # the others are ended all the same
                print(f"quorvane: could not end {last}: {error}", file=sys.stderr)
                forget(last)
        stop_orphans()


def _on_signal(number, frame):
    if _stopping:
        _held_signals.append(number)
        return
    if number == signal.SIGINT:
        signal.default_int_handler(number, frame)  # KeyboardInterrupt: the end comes at exit
    end()
    signal.signal(number, signal.SIG_DFL)
    os.kill(os.getpid(), number)


def _adopt_orphans():
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        error = ctypes.get_errno()
        raise OSError(error, f"quorvane: prctl: {os.strerror(error)}")


_adopt_orphans()
atexit.register(end)
for _signal in (signal.SIGINT, *ENDING_SIGNALS):
    signal.signal(_signal, _on_signal)
