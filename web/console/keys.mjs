// The field, the keys and pastes: lines typed or pasted go to the game, and Enter or the New
// game button starts the next game once one has ended.
import { newGameGraceMs } from "../page-facts.json";
import { sendLines } from "./game.mjs";
import { newGame, sinceEnded } from "./new-game.mjs";
import { view } from "./page.mjs";
import { pastedLines } from "./paste.mjs";
import { ENDED, state } from "./state.mjs";

const ENTER = "Enter";
// Scrolls the page where nothing takes keys (at 200% zoom the page is taller than the
// screen); no line the game reads holds one.
const SPACE = " ";
// What takes keys and clicks of its own: a key pressed or a click made there is its own.
const CONTROLS = "a, button, input, textarea, select, label";

// Set while the Enter that a game read last is still held down: its repeats, and a
// button it may reach once the game has ended, must not start the next game.
let enterFromLastGame = false;
let enterDown = false; // between the Enter key's keydown and its keyup

function onSubmit(event) {
  event.preventDefault();
  sendLine();
}

function sendLine() {
  if (state === ENDED) return;
  const line = view.line.value;
  view.line.value = "";
  sendLines([line]);
  // The Enter button took the focus; the next line is typed in the field.
  view.line.focus();
}

function withinControl(target) {
  return Boolean(target.closest && (target.closest(CONTROLS) || target.isContentEditable));
}

// The field takes the focus back from wherever it went, its caret where it was: a browser
// may otherwise select all of it, and the next key would replace the line.
function focusField() {
  const { selectionStart, selectionEnd } = view.line;
  view.line.focus({ preventScroll: true });
  view.line.setSelectionRange(selectionStart, selectionEnd);
}

function onPaste(event) {
  const text = event.clipboardData ? event.clipboardData.getData("text/plain") : "";
  const field = view.line;
  const pasted = pastedLines(field, text);
  if (pasted === null) return; // one line: the browser inserts it as typed
  event.preventDefault();
  field.value = pasted.rest;
  field.setSelectionRange(pasted.rest.length, pasted.rest.length);
  sendLines(pasted.lines);
}

// A key pressed where nothing takes keys is typed in the field, as in a terminal, wherever
// the player clicked last: a character goes on to the field, focused before the browser
// inserts it; Enter sends the line. Shortcuts and Space stay the browser's.
function onKeyDown(event) {
  if (event.key === ENTER) {
    onEnter(event);
  } else if (state !== ENDED && isTyped(event) && !withinControl(event.target)) {
    focusField();
  }
}

function isTyped(event) {
  const shortcut = event.ctrlKey || event.metaKey || event.altKey;
  if (event.key === SPACE || [...event.key].length !== 1) return false;
  return !shortcut || event.getModifierState("AltGraph");
}

// Enter anywhere but on a control of its own sends the line, or starts the next game once
// one has ended.
function onEnter(event) {
  // Firefox 140 on X11 leaves the first repeat of a held key unmarked.
  const repeat = event.repeat || enterDown;
  enterDown = true;
  if (repeat) return;
  enterFromLastGame = state !== ENDED;
  if (withinControl(event.target)) return;
  event.preventDefault();
  if (state === ENDED) {
    newGame();
  } else {
    sendLine();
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
  // The button stays a moment after it started a game (see hideOnceFocusTold in
  // new-game.mjs).
  if (state !== ENDED) return;
  if (event.detail === 0 && enterFromLastGame) return;
  // New game takes the place of the Enter button: a double tap on Enter that ended the
  // game must not wipe what its end showed.
  if (event.detail > 0 && sinceEnded() < newGameGraceMs) return;
  newGame();
}

// A click in the console, or on the page around it, types into the field, as in a terminal,
// unless it was on a control of its own or it selected text (to copy it).
function onPageClick(event) {
  const selection = window.getSelection();
  if (state === ENDED || withinControl(event.target)) return;
  if (selection && !selection.isCollapsed) return;
  focusField();
}

// A click on a part of the page is the document's to handle (onPageClick).
function heard() {}

// A key let go in another window, or on the page a link led to, sends no keyup here.
function forgetEnter() {
  enterDown = false;
  enterFromLastGame = false;
}

export function listen() {
  view.entry.addEventListener("submit", onSubmit);
  view.line.addEventListener("paste", onPaste);
  view.again.addEventListener("click", onAgain);
  document.addEventListener("click", onPageClick);
  for (const part of view.tapTargets) part.addEventListener("click", heard);
  // A press on the Enter button leaves the focus, and a phone's keyboard, in the field.
  view.send.addEventListener("mousedown", (event) => event.preventDefault());
  document.addEventListener("keydown", onKeyDown, true);
  document.addEventListener("keyup", onKeyUp, true);
  window.addEventListener("blur", forgetEnter);
  window.addEventListener("pageshow", forgetEnter);
}
