// What the tests read of the page: its screen, its state, its focus, what it said, its links.
({
  screen(screenId, promptId) {
    return (
      document.getElementById(screenId).textContent + document.getElementById(promptId).textContent
    );
  },

  // The game's state, and how long the screen is, in UTF-16 code units.
  screenState(screenId, promptId) {
    return [
      document.body.dataset.game,
      document.getElementById(screenId).textContent.length +
        document.getElementById(promptId).textContent.length,
    ];
  },

  state() {
    return document.body.dataset.game;
  },

  focusedId() {
    return document.activeElement && document.activeElement.id;
  },

  value(id) {
    return document.getElementById(id).value;
  },

  isDisplayed(id) {
    const element = document.getElementById(id);
    const box = element.getBoundingClientRect();
    return (
      !element.hidden &&
      box.width > 0 &&
      box.height > 0 &&
      getComputedStyle(element).visibility === "visible"
    );
  },

  attribute(id, name) {
    return document.getElementById(id).getAttribute(name);
  },

  innerText(id) {
    return document.getElementById(id).innerText;
  },

  // What the live region announced last, a line at a time.
  lastSaid(spokenId) {
    const said = document.getElementById(spokenId).lastElementChild;
    return said ? [...said.children].map((line) => line.textContent) : [];
  },

  // The errors and the warnings that errors-noted.js noted.
  errorsNoted() {
    return globalThis.quorvaneErrors || [];
  },

  warningsNoted() {
    return globalThis.quorvaneWarnings || [];
  },

  // The breaches of the page's policy that violations-noted.js noted, if it ran here.
  violationsNoted() {
    return globalThis.quorvaneViolations || null;
  },

  // Where the field was while the page started (field-tops-noted.js), if that ran here.
  fieldTops() {
    return globalThis.quorvaneFieldTops || null;
  },

  // The names the field had as it took the focus (field-names-noted.js), if that ran here.
  fieldNames() {
    return globalThis.quorvaneFieldNames || null;
  },

  // The page's own clock, in milliseconds, as its scripts read it.
  now() {
    return performance.now();
  },

  markTimes(name) {
    return performance.getEntriesByName(name).map((mark) => mark.startTime);
  },

  readyState() {
    return document.readyState;
  },

  title() {
    return document.title;
  },

  // [rel, or the text of a link, and href] of each link and a.
  links() {
    return [...document.querySelectorAll("a[href], link[href]")].map((a) => [
      a.rel || a.textContent.trim(),
      a.href,
    ]);
  },

  iconHref() {
    const icon = document.querySelector("link[rel=icon]");
    return icon && icon.href;
  },

  touchIconHref() {
    const icon = document.querySelector("link[rel=apple-touch-icon]");
    return icon && icon.href;
  },

  manifestLinks() {
    return [...document.querySelectorAll("link[rel=manifest]")].map((link) => link.href);
  },

  scriptSources() {
    return [...document.scripts].map((script) => script.src);
  },

  // What the page has asked for, each as the browser noted it once the request began.
  resourcesAsked() {
    return performance.getEntriesByType("resource").map((entry) => entry.name);
  },
});
