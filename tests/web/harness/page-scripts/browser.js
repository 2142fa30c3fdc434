// What the engines' drivers do in the page where WebDriver gives no command for it. Each
// file here holds functions that the harness runs in the page by name ("browser.focus"),
// with the arguments given (browser.py, Browser.call).
({
  element(id) {
    return document.getElementById(id);
  },

  focus(id) {
    const element = document.getElementById(id);
    if (document.activeElement !== element) element.focus();
  },

  // Empties a field as a player does, so that the page hears of it.
  clear(id) {
    const element = document.getElementById(id);
    element.value = "";
    element.dispatchEvent(new Event("input"));
  },

  // Clicks from now on sent only where iOS Safari would send a tap's, or everywhere again
  // (click-listeners-noted.js).
  clickAsOnIOS(on) {
    globalThis.quorvaneClicksAsOnIOS = on;
  },

  labelText(id) {
    return document.getElementById(id).labels[0].textContent.trim();
  },

  // The id of the link whose text is text, given one if it has none.
  linkId(text) {
    const link = [...document.links].find((a) => a.textContent.trim() === text);
    link.id = link.id || "quorvane-test-link";
    return link.id;
  },

  // Whether the browser has loaded the icons the page links to (its favicon, its
  // apple-touch-icon), where its service worker serves them: a load of the browser's own,
  // which resource timing calls "other", not the page's fetch of the same file ("fetch").
  iconsLoaded() {
    if (!navigator.serviceWorker || !navigator.serviceWorker.controller) return true;
    const icons = document.querySelectorAll("link[rel~=icon], link[rel=apple-touch-icon]");
    const byBrowser = (entry) => entry.initiatorType === "other";
    return [...icons].every((icon) => performance.getEntriesByName(icon.href).some(byBrowser));
  },

  location() {
    return location.href;
  },

  viewport() {
    return [innerWidth, innerHeight];
  },

  writeClipboard(text) {
    return navigator.clipboard.writeText(text);
  },

  readClipboard() {
    return navigator.clipboard.readText();
  },
});
