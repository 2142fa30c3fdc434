// Where the game is: running, waiting for a line, or ended, as document.body.dataset.game
// tells a test or a benchmark.
import { gameStates } from "../page-facts.json";

export const { running: RUNNING, waiting: WAITING, ended: ENDED } = gameStates;

export let state = "";

export function setState(next) {
  state = next;
  document.body.dataset.game = next;
}
