// What the page needs of a browser, and finds missing in an older one
// (web/console/needs.mjs).
import assert from "node:assert/strict";
import { test } from "node:test";
import { missingFeatures } from "../../../web/console/needs.mjs";

// [what, scope, missing]
const cases = [
  ["Node's own, which has all of it", globalThis, []],
  ["a browser with none of it", {}, ["DecompressionStream"]],
  [
    "one whose name is there, undefined",
    { DecompressionStream: undefined },
    ["DecompressionStream"],
  ],
  ["one whose name is something else", { DecompressionStream: {} }, ["DecompressionStream"]],
];
for (const [what, scope, expected] of cases) {
  test(what, () => assert.deepEqual(missingFeatures(scope), expected));
}
