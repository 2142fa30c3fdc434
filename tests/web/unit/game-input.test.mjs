// What the running game reads of the lines sent to it (web/console/game-input.mjs): each as
// UTF-8 ended by a line feed, at most what the game asks for at a time, one line a read, and
// each line echoed as its reading starts.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { GameInput } from "../../../web/console/game-input.mjs";

const bytes = (text) => [...new TextEncoder().encode(text)];

// Reads until the input is all read, noting each echo and each read's bytes in order.
function readAll(input, maxBytes, events) {
  while (input.pending) {
    events.push(["read", [...input.take(maxBytes)]]);
  }
}

describe("GameInput", () => {
  // [what, maxBytes, lines, expected events]
  const cases = [
    [
      "a read takes one line, however much more is asked for",
      1024,
      ["1234", "5"],
      [
        ["echo", "1234\n"],
        ["read", bytes("1234\n")],
        ["echo", "5\n"],
        ["read", bytes("5\n")],
      ],
    ],
    [
      "a line read a few bytes at a time is echoed once, as it starts",
      2,
      ["123"],
      [
        ["echo", "123\n"],
        ["read", bytes("12")],
        ["read", bytes("3\n")],
      ],
    ],
    [
      "a character is read as its UTF-8 bytes, split where the game asks",
      1,
      ["é"],
      [
        ["echo", "é\n"],
        ["read", [0xc3]],
        ["read", [0xa9]],
        ["read", bytes("\n")],
      ],
    ],
    [
      "an empty line is its line feed",
      1024,
      [""],
      [
        ["echo", "\n"],
        ["read", bytes("\n")],
      ],
    ],
  ];
  for (const [what, maxBytes, lines, expected] of cases) {
    test(what, () => {
      const events = [];
      const input = new GameInput((text) => events.push(["echo", text]));
      input.push(lines);
      readAll(input, maxBytes, events);
      assert.deepEqual(events, expected);
    });
  }

  test("lines sent while one is half read wait behind it", () => {
    const events = [];
    const input = new GameInput((text) => events.push(["echo", text]));
    input.push(["12"]);
    events.push(["read", [...input.take(1)]]);
    input.push(["34"]);
    readAll(input, 1024, events);
    assert.deepEqual(events, [
      ["echo", "12\n"],
      ["read", bytes("1")],
      ["read", bytes("2\n")],
      ["echo", "34\n"],
      ["read", bytes("34\n")],
    ]);
  });
});
