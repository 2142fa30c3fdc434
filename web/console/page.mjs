// The page's elements that the console works with (web/index.html.in), and where the page
// was opened from.

export const view = {
  screen: document.getElementById("screen"),
  prompt: document.getElementById("prompt"),
  entry: document.getElementById("entry"),
  line: document.getElementById("line"),
  send: document.getElementById("send"),
  again: document.getElementById("again"),
  status: document.getElementById("status"),
  spoken: document.getElementById("spoken"),
  console: document.getElementById("console"),
  controls: document.querySelector(".controls"),
  // What listens for clicks so that iOS Safari sends a tap's click at all (doc/web.md).
  tapTargets: document.querySelectorAll("header, main"),
};

// Opened from its file, the page may fetch nothing and is no app (doc/web.md).
export const FROM_FILE = location.protocol === "file:";
