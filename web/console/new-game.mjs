// A game's end, and the next game: the status that says how it ended, the New game button
// that takes the focus, and the field that takes it back when a new game starts.
import { gameOverStatus } from "../page-facts.json";
import { dropInput, play } from "./game.mjs";
import { view } from "./page.mjs";
import { clearScreen, draw, keepInView } from "./screen.mjs";
import { announce } from "./speech.mjs";
import { ENDED, setState, state } from "./state.mjs";

// Frames the browser paints before its accessibility events follow a move of the focus.
const FOCUS_TOLD_FRAMES = 2;
// How long after the end's last lines the status says that the game is over: Orca 48
// ignores a change of text that comes within 100 ms of another from the same browser,
// unless it is in a live region that it takes for one, which a status is not.
const STATUS_AFTER_MS = 300;

let endedAt = -Infinity; // when the last game ended

function offerNewGame(message) {
  endedAt = performance.now();
  dropInput();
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
      ? gameOverStatus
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

export function startGame() {
  play(end, fail);
}

export function newGame() {
  clearScreen();
  view.status.textContent = "";
  view.line.value = "";
  view.line.hidden = false;
  view.send.hidden = false;
  // Focused from the player's own key or tap, so that a phone opens its keyboard.
  view.line.focus();
  hideOnceFocusTold(view.again);
  startGame();
}

// Milliseconds since the last game ended.
export function sinceEnded() {
  return performance.now() - endedAt;
}
