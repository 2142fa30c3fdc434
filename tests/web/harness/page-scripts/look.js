// How the page is laid out and painted.
({
  background() {
    return getComputedStyle(document.documentElement).backgroundColor;
  },

  style(id, property) {
    return getComputedStyle(document.getElementById(id))[property];
  },

  blur() {
    document.activeElement.blur();
  },

  // [the page's whole width, the width it shows]: wider, it scrolls sideways.
  widths() {
    const page = document.documentElement;
    return [page.scrollWidth, page.clientWidth];
  },

  // Resolves once the page has painted what it shows now: two frames on.
  painted() {
    return new Promise((resolve) =>
      requestAnimationFrame(() => requestAnimationFrame(() => resolve(true))),
    );
  },

  // Which of the screen's last length characters (as "end") and the elements of ids are not
  // wholly within the window's height.
  offScreen(screenId, length, ids) {
    const texts = document.createTreeWalker(
      document.getElementById(screenId),
      NodeFilter.SHOW_TEXT,
    );
    const nodes = [];
    while (texts.nextNode()) nodes.push(texts.currentNode);
    const end = document.createRange();
    end.setEnd(nodes.at(-1), nodes.at(-1).length);
    let left = length;
    for (let i = nodes.length - 1; i >= 0; i--) {
      end.setStart(nodes[i], Math.max(0, nodes[i].length - left));
      left -= nodes[i].length;
      if (left <= 0) break;
    }
    const boxes = [["end", end.getBoundingClientRect()]];
    for (const id of ids) boxes.push([id, document.getElementById(id).getBoundingClientRect()]);
    return boxes.filter(([, box]) => box.top < 0 || box.bottom > innerHeight).map(([name]) => name);
  },

  // [width, mark] for each of the intro's marks (its code elements) that the first letter of
  // the words after it leaves behind on another line, at each width of the page's root from
  // narrowest up to, not including, widest.
  partedMarks(narrowest, widest) {
    const parted = [];
    for (let width = narrowest; width < widest; width++) {
      document.documentElement.style.width = width + "px";
      for (const mark of document.querySelectorAll(".lead code")) {
        const words = document.createTreeWalker(
          document.querySelector(".lead"),
          NodeFilter.SHOW_TEXT,
        );
        words.currentNode = mark.lastChild;
        let text = words.nextNode();
        while (text.data.trim() === "") text = words.nextNode();
        const first = text.data.search(/\S/);
        const letter = document.createRange();
        letter.setStart(text, first);
        letter.setEnd(text, first + 1);
        const box = mark.getBoundingClientRect(),
          after = letter.getClientRects()[0];
        if (after.top >= box.bottom || after.bottom <= box.top)
          parted.push([width, mark.textContent]);
      }
    }
    document.documentElement.style.width = "";
    return parted;
  },

  // [x, y, the tag of the element there] of a spot to click: the middle of the page's title
  // ("title"), of its intro ("intro") or of the console's screen ("console"), or a spot where
  // nothing is ("empty"): beside the page's column, or below it where the column is the
  // view's width.
  spot(what) {
    const middles = { title: "h1", intro: ".lead", console: "#screen" };
    let x, y;
    if (what === "empty") {
      const column = document.body.getBoundingClientRect();
      [x, y] =
        column.left > 8 ? [column.left / 2, innerHeight / 2] : [innerWidth / 2, innerHeight - 4];
    } else {
      const box = document.querySelector(middles[what]).getBoundingClientRect();
      [x, y] = [box.left + box.width / 2, box.top + box.height / 2];
    }
    return [x, y, document.elementFromPoint(x, y).tagName.toLowerCase()];
  },

  selected() {
    return getSelection().toString();
  },

  // Selects all of the element of id, as a player does with the mouse, whose press takes the
  // focus from the field: a copy takes what the focused element selects.
  selectAll(id) {
    document.activeElement.blur();
    getSelection().selectAllChildren(document.getElementById(id));
  },

  // [start, end] of text where it first stands in the element of id, each [x, y] in the view,
  // just within its first and last characters.
  textEnds(id, text) {
    const range = this.textRange(document.getElementById(id), text);
    const boxes = [...range.getClientRects()];
    const [first, last] = [boxes[0], boxes.at(-1)];
    return [
      [first.left + 1, first.top + first.height / 2],
      [last.right - 1, last.top + last.height / 2],
    ];
  },

  // The lines of the screen (screenId) that take more than one line of it, but for those in
  // allowed (a line of marks, whose boxes stand a little taller than its text, takes one);
  // and whether the prompt (promptId) and the field (fieldId) beside it take one together.
  wrapped(screenId, promptId, fieldId, allowed) {
    const screen = document.getElementById(screenId);
    const lineHeight = parseFloat(getComputedStyle(screen).lineHeight);
    const rows = (boxes) => {
      const middles = boxes.filter((box) => box.width > 0).map((box) => box.top + box.height / 2);
      return Math.max(...middles) - Math.min(...middles) < lineHeight / 2 ? 1 : 2;
    };
    const wrapped = [];
    let start = 0;
    for (const line of screen.textContent.split("\n")) {
      const boxes = [...this.rangeOf(screen, start, start + line.length).getClientRects()];
      if (line !== "" && !allowed.includes(line) && rows(boxes) > 1) wrapped.push(line);
      start += line.length + 1;
    }
    const prompt = document.getElementById(promptId);
    const field = document.getElementById(fieldId);
    const together = rows([...prompt.getClientRects(), field.getBoundingClientRect()]) === 1;
    return [wrapped, together];
  },

  // Each of the marks (the elements that markSelector matches) within the element that
  // selector matches, as it is drawn: [text, colour, background, border colour, border width,
  // weight, width, height], and the weight of that element's other text.
  marks(selector, markSelector) {
    const screen = document.querySelector(selector);
    const drawn = [...screen.querySelectorAll(markSelector)].map((mark) => {
      const style = getComputedStyle(mark);
      const box = mark.getBoundingClientRect();
      return [
        mark.textContent,
        style.color,
        style.backgroundColor,
        style.borderTopColor,
        parseFloat(style.borderTopWidth),
        parseInt(style.fontWeight, 10),
        box.width,
        box.height,
      ];
    });
    return [drawn, parseInt(getComputedStyle(screen).fontWeight, 10)];
  },

  // A range over where text first stands in element.
  textRange(element, text) {
    const start = element.textContent.indexOf(text);
    return this.rangeOf(element, start, start + text.length);
  },

  // A range over the characters of element's text from start up to end, across the text
  // nodes it spans.
  rangeOf(element, start, end) {
    const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
    const range = document.createRange();
    let passed = 0;
    while (walker.nextNode()) {
      const node = walker.currentNode;
      const next = passed + node.length;
      if (passed <= start && start < next) range.setStart(node, start - passed);
      if (passed < end && end <= next) {
        range.setEnd(node, end - passed);
        break;
      }
      passed = next;
    }
    return range;
  },

  // [the element of the page's largest contentful paint so far, named by its path from the
  // nearest element with an id, whether it lies within what the selector within matches, the
  // start of its text], or null where the browser reports no such paint.
  largestPaint(within) {
    const type = "largest-contentful-paint";
    if (!PerformanceObserver.supportedEntryTypes.includes(type)) return null;
    const name = (element) =>
      element.tagName.toLowerCase() +
      (element.id ? "#" + element.id : [...element.classList].map((name) => "." + name).join(""));
    return new Promise((resolve) => {
      new PerformanceObserver((list, observer) => {
        observer.disconnect();
        const { element } = list.getEntries().at(-1);
        if (!element) {
          resolve(["(an element gone since)", false, ""]);
          return;
        }
        const path = [name(element)];
        for (let at = element; !at.id && at.parentElement !== null;) {
          at = at.parentElement;
          path.unshift(name(at));
        }
        const text = element.textContent.trim().slice(0, 40);
        resolve([path.join(" > "), element.closest(within) !== null, text]);
      }).observe({ type, buffered: true });
    });
  },

  // Lays the page out as on a screen width pixels wide, where the view cannot be so narrow.
  holdWidth(width) {
    document.documentElement.style.width = width + "px";
  },
});
