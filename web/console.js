// Quorvane's console: shows what the game writes as a terminal shows it, and sends the game
// what the player types, a line at a time, echoed after its prompt. Why it does as it does:
// doc/browser.md, doc/screen-reader.md (what it says, and when) and doc/webapp.md (loading the
// game, the app).
(function () {
  "use strict";

  const FIRST_WAIT_MARK = "quorvane-first-wait";
  // What document.body.dataset.game tells a test or a benchmark.
  const RUNNING = "running";
  const WAITING = "waiting";
  const ENDED = "ended";
  const ENTER = "Enter";
  // What handles an Enter of its own.
  const CONTROLS = "a, button, input, textarea, select";
  // A pasted line break of any system: CR LF, LF or a lone CR.
  const LINE_BREAK = /\r\n|\r|\n/;
  // Older announcements are dropped, so the live region never grows with the game.
  const ANNOUNCEMENTS_KEPT = 3;
  // At most this much of what the game writes between two waits is said: its end.
  const SPOKEN_LENGTH = 1024;
  // A line that ends so needs no full stop of its own for a reader to pause after it.
  const SENTENCE_END = /[.!?]$/;
  const FALLBACK_FIELD_NAME = "Line for the game";
  // Characters the screen's blocks hold (see appendLines).
  const BLOCK_LENGTH = 4096;
  // How long after a game ends a tap on New game is taken for a second tap on Enter.
  const NEW_GAME_GRACE_MS = 600;
  // The longest the game reads lines typed ahead before the page takes its turn.
  const READ_SLICE_MS = 30;
  // Frames the browser paints before its accessibility events follow a move of the focus.
  const FOCUS_TOLD_FRAMES = 2;
  // How long after the end's last lines the status says that the game is over: Orca 48
  // ignores a change of text that comes within 100 ms of another from the same browser,
  // unless it is in a live region that it takes for one, which a status is not.
  const STATUS_AFTER_MS = 300;
  // The game: over http its .wasm; from a file, where Chromium lets a page fetch nothing, the
  // same bytes in a script.
  const GAME_WASM = "quorvane.wasm";
  const GAME_SCRIPT = "quorvane-game.js";
  const FROM_FILE = location.protocol === "file:";
  // What makes the page an app over http(s) (doc/webapp.md).
  const MANIFEST = "quorvane.webmanifest";
  const HOME_SCREEN_ICON = "quorvane-192.png";
  const WORKER = "quorvane-worker.js";

  const view = {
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
  };

  const encoder = new TextEncoder();
  let state = "";
  let input = null; // what the running game has still to read
  let unspoken = ""; // what the game wrote since it last waited, or the end of it
  let unspokenCut = false;
  let firstWaitMarked = false;
  let blockLength = 0; // characters in the screen's last block
  // What the game wrote, and the lines it read, since the screen was last drawn.
  let unshown = "";
  let sliceStarted = 0; // when the game last began a run of reads without a pause
  // Set while the Enter that a game read last is still held down: its repeats, and a
  // button it may reach once the game has ended, must not start the next game.
  let enterFromLastGame = false;
  let enterDown = false; // between the Enter key's keydown and its keyup
  let endedAt = -Infinity; // when the last game ended
  let game = null; // the game's compiled module, once loaded, for every game the page plays

  function setState(next) {
    state = next;
    document.body.dataset.game = next;
  }

  // What is to be shown is drawn when the game waits or ends, or pauses in a long run of
  // reads, rather than at each of its writes: a prompt comes in several.
  function show(text) {
    unshown += text;
  }

  // The text after the last line feed stays beside the field, so the field follows it as
  // a terminal's cursor follows a prompt.
  function draw() {
    if (unshown === "") return;
    const all = view.prompt.textContent + unshown;
    unshown = "";
    const cut = all.lastIndexOf("\n") + 1;
    if (cut > 0) {
      appendLines(all.slice(0, cut));
    }
    setPrompt(all.slice(cut));
  }

  // The screen is kept in blocks of a few thousand characters, each ending with a line feed,
  // so that the browser lays out only the last block as the game writes, never the whole
  // screen again: thousands of lines pasted at once would otherwise take minutes.
  function appendLines(lines) {
    let block = view.screen.lastElementChild;
    if (block === null || blockLength >= BLOCK_LENGTH) {
      block = document.createElement("div");
      view.screen.append(block);
      blockLength = 0;
    }
    block.append(lines);
    blockLength += lines.length;
  }

  function clearScreen() {
    unshown = "";
    view.screen.textContent = "";
    blockLength = 0;
    setPrompt("");
  }

  function setPrompt(text) {
    view.prompt.textContent = text;
    // A label that is only spaces, or none, would leave the field nameless.
    if (text.trim() === "") {
      view.line.setAttribute("aria-label", FALLBACK_FIELD_NAME);
    } else {
      view.line.removeAttribute("aria-label");
    }
  }

  // A line of marks means little read aloud, where a reader may skip + and - altogether.
  function spokenMarks(marks) {
    const inPlace = marks.split("+").length - 1;
    const elsewhere = marks.length - inPlace;
    const parts = [];
    if (inPlace > 0) parts.push(inPlace + " in place");
    if (elsewhere > 0) parts.push(elsewhere + " elsewhere");
    return marks + " (" + parts.join(", ") + ")";
  }

  // Of what the game writes between two waits only the end is kept to be said: after a
  // paste of a thousand lines, the game's last answers, not all of them.
  function keepToSay(text) {
    unspoken += text;
    if (unspoken.length > 2 * SPOKEN_LENGTH) {
      unspoken = unspoken.slice(-SPOKEN_LENGTH);
      unspokenCut = true;
    }
  }

  function spokenLines(text, cut) {
    const lines = text.split("\n");
    if (cut) {
      lines.shift(); // the end of a line, whose start is gone
    } else if (lines.length > 1 && lines[0] === "") {
      // What follows a guess starts with its marks: an empty line when none was right.
      lines[0] = "No digit in the code.";
    }
    return lines
      .map((line) => line.trim())
      .filter((line) => line !== "")
      .map((line) => (/^\+*-*$/.test(line) ? spokenMarks(line) : line));
  }

  // One paragraph, its lines inline, each a sentence. Firefox gives a screen reader each
  // block added to a live region as an object of its own, and Orca, handed several at
  // once, says only the last: a guess's marks would be lost behind the next prompt.
  function spokenParagraph(lines) {
    const said = document.createElement("p");
    lines.forEach((line, index) => {
      if (index > 0) {
        said.append(SENTENCE_END.test(lines[index - 1]) ? " " : ". ");
      }
      const span = document.createElement("span");
      span.textContent = line;
      said.append(span);
    });
    return said;
  }

  // Says what the game wrote since it last waited, as one announcement of its own: the
  // screen reader reads the new text only, never the whole screen again.
  function announce() {
    const lines = spokenLines(unspoken, unspokenCut);
    unspoken = "";
    unspokenCut = false;
    if (lines.length === 0) return;
    view.spoken.append(spokenParagraph(lines));
    while (view.spoken.childElementCount > ANNOUNCEMENTS_KEPT) {
      view.spoken.firstElementChild.remove();
    }
  }

  // The field, and below it the Enter button and the status (a phone's number pad has no
  // Enter key of its own), stay on the screen however long the game.
  function keepInView() {
    const target = state === ENDED ? view.again : view.line;
    target.scrollIntoView({ block: "nearest" });
    view.controls.scrollIntoView({ block: "nearest" });
  }

  function makeInput() {
    return { lines: [], line: null, offset: 0, waiter: null };
  }

  // Takes at most maxBytes of the line being read. A line is echoed as the game starts to
  // read it, right after its prompt, however far ahead the player typed or pasted it.
  function take(from, maxBytes) {
    if (from.line === null) {
      const text = from.lines.shift();
      show(text);
      from.line = encoder.encode(text);
      from.offset = 0;
    }
    const end = Math.min(from.line.length, from.offset + maxBytes);
    const bytes = from.line.slice(from.offset, end);
    from.offset = end;
    if (end === from.line.length) {
      from.line = null;
    }
    return bytes;
  }

  function hasInput(from) {
    return from.line !== null || from.lines.length > 0;
  }

  function waited() {
    draw();
    if (!firstWaitMarked) {
      firstWaitMarked = true;
      performance.mark(FIRST_WAIT_MARK);
      offerApp();
    }
    setState(WAITING);
    announce();
    keepInView();
  }

  // Lines typed or pasted ahead are read at once, but a long run of them is broken now and
  // then, so that the page still paints and takes keys while the game reads them all.
  function takeSoon(from, maxBytes) {
    if (performance.now() - sliceStarted < READ_SLICE_MS) {
      return Promise.resolve(take(from, maxBytes));
    }
    draw();
    return new Promise((resolve) => {
      setTimeout(() => {
        sliceStarted = performance.now();
        resolve(take(from, maxBytes));
      }, 0);
    });
  }

  function reader(from) {
    return function read(maxBytes) {
      if (hasInput(from)) {
        return takeSoon(from, maxBytes);
      }
      return new Promise((resolve) => {
        from.waiter = { resolve, maxBytes };
        waited();
      });
    };
  }

  function writer() {
    // One decoder for each stream, so a character split between two writes stays whole.
    const decoders = {};
    return function write(fd, bytes) {
      decoders[fd] = decoders[fd] || new TextDecoder();
      const text = decoders[fd].decode(bytes, { stream: true });
      show(text);
      keepToSay(text);
    };
  }

  // Lines go to the game as a terminal sends them: UTF-8, each ended by a line feed.
  function sendLines(lines) {
    if (input === null) return;
    for (const line of lines) {
      input.lines.push(line + "\n");
    }
    if (input.waiter !== null && hasInput(input)) {
      const { resolve, maxBytes } = input.waiter;
      input.waiter = null;
      setState(RUNNING);
      resolve(take(input, maxBytes));
    }
  }

  // The game's script, added to the page only when it is opened from its file, so that over
  // http it is never fetched.
  function scriptedGame() {
    return new Promise((resolve, reject) => {
      const script = document.createElement("script");
      script.src = GAME_SCRIPT;
      script.onload = () => resolve(QuorvaneHost.decode(globalThis.QuorvaneGame));
      script.onerror = () => reject(new Error(GAME_SCRIPT + " is missing beside this page"));
      document.head.append(script);
    });
  }

  // Compiled once, and again only if that failed.
  function loadGame() {
    if (game === null) {
      game = QuorvaneHost.compile(FROM_FILE ? scriptedGame() : fetch(GAME_WASM));
      game.catch(() => {
        game = null;
      });
    }
    return game;
  }

  function start() {
    if (typeof globalThis.QuorvaneHost !== "object") {
      fail(new Error("quorvane-host.js is missing beside this page"));
      return;
    }
    input = makeInput();
    setState(RUNNING);
    const options = { args: [], read: reader(input), write: writer(), now: () => Date.now() };
    loadGame()
      .then((module) => QuorvaneHost.run({ ...options, game: module }))
      .then(end, fail);
  }

  function addLink(rel, href) {
    const link = document.createElement("link");
    link.rel = rel;
    link.href = href;
    document.head.append(link);
  }

  // Over http(s), once the game first waits, the page offers itself as an app: its manifest,
  // for a home screen, and the worker that keeps its folder for offline play. Opened from its
  // file it asks for neither, which no browser would take from there.
  function offerApp() {
    if (FROM_FILE) return;
    addLink("manifest", MANIFEST);
    addLink("apple-touch-icon", HOME_SCREEN_ICON);
    // Only a secure context (https, or this machine) has service workers.
    if ("serviceWorker" in navigator) {
      navigator.serviceWorker.register(WORKER).catch((error) => {
        console.warn("Quorvane will not play offline:", error);
      });
    }
  }

  function offerNewGame(message) {
    endedAt = performance.now();
    input = null;
    setState(ENDED);
    view.again.hidden = false;
    view.again.focus();
    view.line.hidden = true;
    view.send.hidden = true;
    keepInView();
    setTimeout(() => {
      if (state === ENDED) view.status.textContent = message;
    }, STATUS_AFTER_MS);
  }

  function end(status) {
    draw();
    announce();
    offerNewGame(
      status === 0
        ? "The game is over. Press Enter for a new game."
        : "The game stopped with status " + status + ". Press Enter for a new game.",
    );
  }

  function fail(error) {
    console.error("Quorvane could not run:", error);
    draw();
    announce();
    const why = error instanceof Error ? error.message : String(error);
    offerNewGame("The game could not run (" + why + "). Press Enter to try again.");
  }

  // Hides the button that had the focus only once the browser has told a screen reader that
  // the field has it. Told first that the focused button is gone, Orca moves its own focus
  // to the field in silence and stays in browse mode, where the digits a player types jump
  // among headings instead of reaching the field.
  function hideOnceFocusTold(button) {
    afterFrames(FOCUS_TOLD_FRAMES, () => {
      if (state !== ENDED) button.hidden = true;
    });
  }

  function afterFrames(count, then) {
    if (count === 0) {
      then();
    } else {
      requestAnimationFrame(() => afterFrames(count - 1, then));
    }
  }

  function newGame() {
    clearScreen();
    view.status.textContent = "";
    view.line.value = "";
    view.line.hidden = false;
    view.send.hidden = false;
    // Focused from the player's own key or tap, so that a phone opens its keyboard.
    view.line.focus();
    hideOnceFocusTold(view.again);
    start();
  }

  function onSubmit(event) {
    event.preventDefault();
    if (state === ENDED) return;
    const line = view.line.value;
    view.line.value = "";
    sendLines([line]);
    // The Enter button took the focus; the next line is typed in the field.
    view.line.focus();
  }

  // A paste is typed at the caret; each line break in it is an Enter, and what follows the
  // last one stays in the field to be edited.
  function onPaste(event) {
    const text = event.clipboardData ? event.clipboardData.getData("text/plain") : "";
    if (!LINE_BREAK.test(text)) return; // one line: the browser inserts it as typed
    event.preventDefault();
    const field = view.line;
    const typed =
      field.value.slice(0, field.selectionStart) + text + field.value.slice(field.selectionEnd);
    const lines = typed.split(LINE_BREAK);
    const rest = lines.pop();
    field.value = rest;
    field.setSelectionRange(rest.length, rest.length);
    sendLines(lines);
  }

  // Enter anywhere but on a control of its own starts the next game, once one has ended.
  function onKeyDown(event) {
    if (event.key !== ENTER) return;
    // Firefox 140 on X11 leaves the first repeat of a held key unmarked.
    const repeat = event.repeat || enterDown;
    enterDown = true;
    if (repeat) return;
    enterFromLastGame = state !== ENDED;
    const onControl = event.target.closest && event.target.closest(CONTROLS);
    if (state === ENDED && !onControl) {
      event.preventDefault();
      newGame();
    }
  }

  function onKeyUp(event) {
    if (event.key !== ENTER) return;
    enterDown = false;
    enterFromLastGame = false;
  }

  // Enter on the button clicks it on the same press; a click that Enter made while the key
  // that ended the game is still down is that key's, not a new one.
  function onAgain(event) {
    // The button stays a moment after it started a game (see hideOnceFocusTold).
    if (state !== ENDED) return;
    if (event.detail === 0 && enterFromLastGame) return;
    // New game takes the place of the Enter button: a double tap on Enter that ended the
    // game must not wipe what its end showed.
    if (event.detail > 0 && performance.now() - endedAt < NEW_GAME_GRACE_MS) return;
    newGame();
  }

  // A click in the console types into it, as in a terminal, unless text is being selected.
  function onConsoleClick(event) {
    const selection = window.getSelection();
    if (state === ENDED || event.target === view.line) return;
    if (selection && !selection.isCollapsed) return;
    view.line.focus({ preventScroll: true });
  }

  view.entry.addEventListener("submit", onSubmit);
  view.line.addEventListener("paste", onPaste);
  view.again.addEventListener("click", onAgain);
  view.console.addEventListener("click", onConsoleClick);
  // A press on the Enter button leaves the focus, and a phone's keyboard, in the field.
  view.send.addEventListener("mousedown", (event) => event.preventDefault());
  document.addEventListener("keydown", onKeyDown, true);
  document.addEventListener("keyup", onKeyUp, true);
  // A key let go in another window, or on the page a link led to, sends no keyup here.
  function forgetEnter() {
    enterDown = false;
    enterFromLastGame = false;
  }
  window.addEventListener("blur", forgetEnter);
  window.addEventListener("pageshow", forgetEnter);

  view.line.focus();
  start();
})();
