// ESLint's recommended rules, for the JavaScript of the page, its host and the tests. The
// packages come from the npm folder that make lint installs (NODE_PATH names it).
"use strict";

const js = require("@eslint/js");
const globals = require("globals");

module.exports = [
  js.configs.recommended,
  {
    files: ["**/*.js"],
    languageOptions: { sourceType: "script", globals: { ...globals.browser } },
  },
  {
    // The page's console, in modules that esbuild bundles into one classic script, which
    // shares QuorvaneHost with the host's through globalThis.
    files: ["web/console/*.mjs"],
    languageOptions: {
      sourceType: "module",
      globals: { ...globals.browser, QuorvaneHost: "readonly" },
    },
  },
  {
    files: ["web/host.js"],
    languageOptions: { sourceType: "module" },
  },
  {
    files: ["web/worker.js"],
    languageOptions: { globals: { ...globals.serviceworker } },
  },
  {
    // The C++ tests' harness loads its scripts under Node, and the build runs tools/*.js;
    // the web tests run theirs in the page alone (tests/web/harness/page-scripts/).
    files: ["web/play-under-node.js", "tools/*.js", "tests/harness/**/*.js", "eslint.config.cjs"],
    languageOptions: { sourceType: "commonjs", globals: { ...globals.node } },
  },
  {
    files: ["tests/**/*.mjs"],
    languageOptions: { sourceType: "module", globals: { ...globals.node } },
  },
];
