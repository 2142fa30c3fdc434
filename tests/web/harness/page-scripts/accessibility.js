// axe-core's checks of the page as it is now, once the tests have put axe-core in it
// (page.py, assert_accessible).
({
  hasAxe() {
    return typeof globalThis.axe === "object";
  },

  // "rule: the elements that break it", for each rule of the tags given, and each rule more,
  // that the page breaks. axe-core fetches no stylesheet (preload): from a file, where a
  // page's stylesheets are another origin's, it would, and the manual's policy lets it not.
  breaches(tags, more) {
    const rules = globalThis.axe
      .getRules(tags)
      .map((rule) => rule.ruleId)
      .concat(more);
    return globalThis.axe
      .run(document, {
        runOnly: { type: "rule", values: rules },
        resultTypes: ["violations"],
        preload: false,
      })
      .then((results) =>
        results.violations.map(
          (rule) => `${rule.id}: ${rule.nodes.map((node) => node.target.join(" ")).join(", ")}`,
        ),
      );
  },
});
