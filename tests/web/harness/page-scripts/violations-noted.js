// Run before the page's own scripts (preloaded, or loaded first by the page's copy): notes
// every breach of the page's Content-Security-Policy, for the tests to read (page.js,
// violationsNoted). The event bubbles from the element or document that breached it.
globalThis.quorvaneViolations = [];
addEventListener(
  "securitypolicyviolation",
  (event) =>
    globalThis.quorvaneViolations.push(
      `${event.effectiveDirective}: ${event.blockedURI || "inline"} (${event.sourceFile || ""}:${event.lineNumber})`,
    ),
  true,
);
