"""A small WebDriver BiDi client: enough of the protocol to drive Firefox, which speaks it
itself, with no geckodriver between (Debian ships none).

One WebSocket, one command at a time: a command waits for its own answer, and the events
that come before it are kept, by method, until read.
"""

import collections
import json
import time

import websocket


class BiDiError(Exception):
    """A command the browser refused, or a script that threw."""


class Session:
    def __init__(self, url, timeout):
        # Firefox refuses a connection that carries an Origin header, as a page's would.
        self.socket = websocket.create_connection(url, timeout=timeout, suppress_origin=True)
        self.timeout = timeout
        self.last_id = 0
        self.events = collections.defaultdict(list)

    def command(self, method, **params):
        """Sends one command and returns its result; events met on the way are kept."""
        self.last_id += 1
        self.socket.send(json.dumps({"id": self.last_id, "method": method, "params": params}))
        deadline = time.monotonic() + self.timeout
        while True:
            if time.monotonic() > deadline:
                raise BiDiError(f"{method}: no answer in {self.timeout} s")
            message = json.loads(self.socket.recv())
            if message.get("type") == "event":
                self.events[message["method"]].append(message["params"])
            elif message.get("id") == self.last_id:
                if message.get("type") == "error":
                    raise BiDiError(f"{method}: {message['error']}: {message['message']}")
                return message["result"]

    def take_events(self, method):
        """The events of method received so far, forgotten once read."""
        return self.events.pop(method, [])

    def close(self):
        self.socket.close()


def local_value(value):
    """A Python value as a script's argument."""
    if value is None:
        return {"type": "null"}
    if isinstance(value, bool):
        return {"type": "boolean", "value": value}
    if isinstance(value, (int, float)):
        return {"type": "number", "value": value}
    if isinstance(value, str):
        return {"type": "string", "value": value}
    if isinstance(value, (list, tuple)):
        return {"type": "array", "value": [local_value(item) for item in value]}
    if isinstance(value, dict):
        return {
            "type": "object",
            "value": [[key, local_value(item)] for key, item in value.items()],
        }
    raise TypeError(f"no script argument for {value!r}")


SPECIAL_NUMBERS = {"NaN": float("nan"), "-0": -0.0, "Infinity": float("inf")}
SPECIAL_NUMBERS["-Infinity"] = -SPECIAL_NUMBERS["Infinity"]


def python_value(remote):
    """A script's result as a Python value, as WebDriver classic returns it; a node stays a
    reference the browser knows it by."""
    kind = remote["type"]
    value = remote.get("value")
    if kind in ("undefined", "null"):
        return None
    if kind == "number":
        return SPECIAL_NUMBERS.get(value, value) if isinstance(value, str) else value
    if kind in ("string", "boolean"):
        return value
    if kind in ("array", "set"):
        return [python_value(item) for item in value]
    if kind in ("object", "map"):
        return {
            key if isinstance(key, str) else python_value(key): python_value(item)
            for key, item in value
        }
    if kind == "node":
        return {"sharedId": remote["sharedId"]}
    return value
