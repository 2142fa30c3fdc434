// The field, the keys and pastes: lines typed or pasted go to the game, and Enter or the New
// game button starts the next game once one has ended.
import { newGameGraceMs } from "../page-facts.json";
import { sendLines } from "./game.mjs";
import { newGame, sinceEnded } from "./new-game.mjs";
import { view } from "./page.mjs";
import { pastedLines } from "./paste.mjs";
import { ENDED, state } from "./state.mjs";

const ENTER = "Enter";
// What handles an Enter of its own.
const CONTROLS = "a, button, input, textarea, select";

// Set while the Enter that a game read last is still held down: its repeats, and a
// button it may reach once the game has ended, must not start the next game.
let enterFromLastGame = false;
let enterDown = false; // between the Enter key's keydown and its keyup

function onSubmit(event) {
  event.preventDefault();
  if (state === ENDED) return;
  const line = view.line.value;
  view.line.value = "";
  sendLines([line]);
  // The Enter button took the focus; the next line is typed in the field.
  view.line.focus();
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
  // The button stays a moment after it started a game (see hideOnceFocusTold in
  // new-game.mjs).
  if (state !== ENDED) return;
  if (event.detail === 0 && enterFromLastGame) return;
  // New game takes the place of the Enter button: a double tap on Enter that ended the
  // game must not wipe what its end showed.
  if (event.detail > 0 && sinceEnded() < newGameGraceMs) return;
  newGame();
}

// A click in the console types into it, as in a terminal, unless text is being selected.
function onConsoleClick(event) {
  const selection = window.getSelection();
  if (state === ENDED || event.target === view.line) return;
  if (selection && !selection.isCollapsed) return;
  view.line.focus({ preventScroll: true });
}

// A key let go in another window, or on the page a link led to, sends no keyup here.
function forgetEnter() {
  enterDown = false;
  enterFromLastGame = false;
}

export function listen() {
  view.entry.addEventListener("submit", onSubmit);
  view.line.addEventListener("paste", onPaste);
  view.again.addEventListener("click", onAgain);
  view.console.addEventListener("click", onConsoleClick);
  // A press on the Enter button leaves the focus, and a phone's keyboard, in the field.
  view.send.addEventListener("mousedown", (event) => event.preventDefault());
  document.addEventListener("keydown", onKeyDown, true);
  document.addEventListener("keyup", onKeyUp, true);
  window.addEventListener("blur", forgetEnter);
  window.addEventListener("pageshow", forgetEnter);
}
