"""Static servers on 127.0.0.1 for the page's tests and its benchmark: Python's own, which
notes every request, and busybox httpd, a real static host that names no type for a .wasm
or a .webmanifest."""

import http.server
import os
import socket
import subprocess
import threading
import urllib.parse

from harness import processes
from harness.wait import WAIT_SECONDS, wait_until

# The page is served one folder down, so that a request for anything beside the folder, as
# a browser's own /favicon.ico, is seen to leave it.
SERVED_FOLDER = "/quorvane/"
BUSYBOX = "/usr/bin/busybox"


class Site:
    """folder served under path (SERVED_FOLDER unless told) and nothing beside it, every
    request noted in requests as (path, status). The folder may be swapped for another at
    the same address; stop() ends the server."""

    def __init__(self, folder, path=SERVED_FOLDER):
        self.folder = folder
        self.path = path
        self.requests = []
        site = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=str(site.folder), **kwargs)

            def translate_path(self, asked):
                asked = urllib.parse.urlsplit(asked).path
                if not asked.startswith(site.path):
                    return os.path.join(self.directory, "not-served", "missing")
                return super().translate_path("/" + asked[len(site.path) :])

            def log_request(self, code="-", size="-"):
                site.requests.append((urllib.parse.urlsplit(self.path).path, int(code)))

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.origin = "http://127.0.0.1:%d" % self.server.server_address[1]
        self.base_url = self.origin + path
        self.running = True

    def refused(self, since=0):
        """(path, status) of each request from the since-th on that was answered with an
        error, or asked for something outside the folder."""
        return [
            (path, status)
            for path, status in self.requests[since:]
            if not path.startswith(self.path) or status >= 400
        ]

    def stop(self):
        if self.running:
            self.running = False
            self.server.shutdown()
            self.server.server_close()
            self.thread.join(WAIT_SECONDS)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class BusyBoxSite:
    """folder served by busybox httpd at the server's root. It tells no requests."""

    def __init__(self, folder):
        port = free_port()
        self.process = processes.start(
            [BUSYBOX, "httpd", "-f", "-p", f"127.0.0.1:{port}", "-h", str(folder)],
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        self.base_url = f"http://127.0.0.1:{port}/"
        self.requests = []

        def answers():
            try:
                with socket.create_connection(("127.0.0.1", port), timeout=1):
                    return True
            except OSError:
                return self.process.poll() is not None

        if not wait_until(answers) or self.process.poll() is not None:
            self.stop()
            raise RuntimeError(f"quorvane: busybox httpd: not serving within {WAIT_SECONDS} s")

    def refused(self, since=0):
        return []

    def stop(self):
        processes.stop(self.process)
