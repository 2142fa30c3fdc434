"""Every wait of the web tests is bounded: how long they wait, and the one loop that waits."""

import time

# Long enough for a slow, busy machine.
WAIT_SECONDS = 60
POLL_SECONDS = 0.05


def wait_until(condition, seconds=WAIT_SECONDS):
    """Polls condition until it holds, at most seconds; tells whether it did."""
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(POLL_SECONDS)
    return True
