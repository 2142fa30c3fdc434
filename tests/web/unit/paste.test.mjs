// A paste in the field (web/console/paste.mjs): every line break an Enter, whatever the
// system that wrote it, and what follows the last one left in the field.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { pastedLines } from "../../../web/console/paste.mjs";

const empty = { value: "", selectionStart: 0, selectionEnd: 0 };

describe("pastedLines", () => {
  // [what, field, text, expected]
  const cases = [
    ["one line is typed as it is", empty, "1234", null],
    ["LF", empty, "1234\n5678", { lines: ["1234"], rest: "5678" }],
    ["CR LF", empty, "1234\r\n5678\r\n", { lines: ["1234", "5678"], rest: "" }],
    ["a lone CR", empty, "1234\r5678", { lines: ["1234"], rest: "5678" }],
    ["LF CR is two breaks", empty, "1\n\r2", { lines: ["1", ""], rest: "2" }],
    ["CR LF twice is an empty line", empty, "1\r\n\r\n2", { lines: ["1", ""], rest: "2" }],
    [
      "at the caret, in place of the selection",
      { value: "12ab34", selectionStart: 2, selectionEnd: 4 },
      "5\n6",
      { lines: ["125"], rest: "634" },
    ],
  ];
  for (const [what, field, text, expected] of cases) {
    test(what, () => assert.deepEqual(pastedLines(field, text), expected));
  }

  const megabyte = 1024 * 1024;
  for (const [name, lineBreak] of [
    ["CR LF", "\r\n"],
    ["LF", "\n"],
    ["CR", "\r"],
  ]) {
    test(`a megabyte of lines ended by ${name}`, () => {
      const count = Math.ceil(megabyte / 5);
      const pasted = pastedLines(empty, ("1234" + lineBreak).repeat(count) + "5");
      assert.equal(pasted.lines.length, count);
      assert.ok(pasted.lines.every((line) => line === "1234"));
      assert.equal(pasted.rest, "5");
    });
  }

  test("a megabyte with no line break is typed as it is", () => {
    assert.equal(pastedLines(empty, "1".repeat(megabyte)), null);
  });
});
