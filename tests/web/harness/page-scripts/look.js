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
});
