// What a screen reader is told of what the game wrote (web/console/spoken-text.mjs), in the
// words web/page-facts.json promises the page's tests.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { describe, test } from "node:test";
import {
  sentenceGap,
  spokenLines,
  spokenMarks,
  Unspoken,
} from "../../../web/console/spoken-text.mjs";

const facts = JSON.parse(
  readFileSync(new URL("../../../web/page-facts.json", import.meta.url), "utf8"),
);
const { inPlace, elsewhere } = facts.marksSaid;

describe("spokenMarks", () => {
  const cases = [
    ["+", `+ (1 ${inPlace})`],
    ["-", `- (1 ${elsewhere})`],
    ["++--", `++-- (2 ${inPlace}, 2 ${elsewhere})`],
    ["++++", `++++ (4 ${inPlace})`],
    ["+---", `+--- (1 ${inPlace}, 3 ${elsewhere})`],
  ];
  for (const [marks, expected] of cases) {
    test(marks, () => assert.equal(spokenMarks(marks, facts.marksSaid), expected));
  }
});

describe("spokenLines", () => {
  // [what, text, cut, expected]
  const cases = [
    [
      "a guess's marks, then the prompt",
      "+-\nGuess 2: ",
      false,
      [`+- (1 ${inPlace}, 1 ${elsewhere})`, "Guess 2:"],
    ],
    ["a guess with no marks", "\nGuess 2: ", false, [facts.noMarksSaid, "Guess 2:"]],
    [
      "a cut text's first line, marks or not, is gone",
      "--\n+\nGuess 9: ",
      true,
      [`+ (1 ${inPlace})`, "Guess 9:"],
    ],
    [
      "a cut text that starts with a line feed is no guess without marks",
      "\nGuess 3: ",
      true,
      ["Guess 3:"],
    ],
    [
      "ordinary lines trimmed, blank ones left out",
      "  Please Enter a valid guess  \n\n \t\nGuess 1: ",
      false,
      ["Please Enter a valid guess", "Guess 1:"],
    ],
    ["lines that only look like marks", "-+\n+ -\n--+", false, ["-+", "+ -", "--+"]],
    ["nothing", "", false, []],
  ];
  for (const [what, text, cut, expected] of cases) {
    test(what, () => assert.deepEqual(spokenLines(text, cut, facts), expected));
  }
});

describe("sentenceGap", () => {
  const cases = [
    ["Guess 2:", ". "],
    [`+- (1 ${inPlace}, 1 ${elsewhere})`, ". "],
    ["You ran out of guesses", ". "],
    [facts.noMarksSaid, " "],
    ["You solved it!", " "],
    ["Can you break the code in just 10 guesses?", " "],
  ];
  for (const [line, expected] of cases) {
    test(line, () => assert.equal(sentenceGap(line), expected));
  }
});

describe("Unspoken", () => {
  test("keeps a short text whole, once", () => {
    const unspoken = new Unspoken(1024);
    unspoken.add("+-\n");
    unspoken.add("Guess 2: ");
    assert.deepEqual(unspoken.take(), { text: "+-\nGuess 2: ", cut: false });
    assert.deepEqual(unspoken.take(), { text: "", cut: false });
  });

  test("keeps only the end of a megabyte, cut", () => {
    const unspoken = new Unspoken(1024);
    const answer = "Please Enter a valid guess\n";
    let written = "";
    while (written.length < 1024 * 1024) {
      unspoken.add(answer);
      written += answer;
    }
    unspoken.add("+-\nGuess 2: ");
    written += "+-\nGuess 2: ";
    const { text, cut } = unspoken.take();
    assert.equal(cut, true);
    assert.ok(text.length <= 2 * 1024, `${text.length} characters kept`);
    assert.ok(written.endsWith(text));
    assert.deepEqual(spokenLines(text, cut, facts).slice(-2), [
      `+- (1 ${inPlace}, 1 ${elsewhere})`,
      "Guess 2:",
    ]);
    assert.deepEqual(unspoken.take(), { text: "", cut: false });
  });
});
