// Run before the page's own scripts (preloaded, or loaded first by the page's copy): notes
// each element that listens for clicks itself, so that a test may click as iOS Safari taps
// (browser.js, clickAsOnIOS). There a tap's click is sent only where the element tapped, or
// one around it below the body, responds to clicks: it listens for them (or for the mouse's
// press or release), or is a control or a link, which does of itself. Elsewhere no click is
// sent, and a listener on the document never hears it. A tap on the body itself, or on the
// page's root, is let through: what iOS does there is not what this models.
(() => {
  const CLICK_EVENTS = ["click", "mousedown", "mouseup"];
  const CLICKABLE = "a[href], button, input, select, textarea, label, summary, [onclick]";
  const listening = new WeakSet();
  const add = EventTarget.prototype.addEventListener;
  EventTarget.prototype.addEventListener = function (type, ...rest) {
    if (CLICK_EVENTS.includes(type) && this instanceof Element) listening.add(this);
    return add.call(this, type, ...rest);
  };
  const responds = (element) => listening.has(element) || element.matches(CLICKABLE);
  addEventListener(
    "click",
    (event) => {
      if (!globalThis.quorvaneClicksAsOnIOS) return;
      const root = [document.body, document.documentElement];
      if (root.includes(event.target)) return;
      for (let element = event.target; !root.includes(element); element = element.parentElement) {
        if (responds(element)) return;
      }
      event.stopImmediatePropagation();
    },
    true,
  );
})();
