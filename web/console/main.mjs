// Quorvane's console: shows what the game writes as a terminal shows it, and sends the game
// what the player types, a line at a time, echoed after its prompt. This wires the modules
// beside it, one a concern, which esbuild bundles into one classic script, quorvane.js: a
// page opened from its file may load no module. Why the page does as it does: doc/web.md.
// esbuild puts this directive atop the bundle: the classic script is strict, as modules are.
"use strict";
import { requestGame } from "./game.mjs";
import { listen } from "./keys.mjs";
import { startGame } from "./new-game.mjs";
import { view } from "./page.mjs";
import { clearScreen } from "./screen.mjs";

// The game's bytes, the page's heaviest file, are asked for first, while the host's script
// still loads: this script comes before it in the page, and the first game starts once both
// have run, when the document is loaded.
requestGame();
listen();
// The field's focus on load, given once, here: the page has no autofocus, which a browser
// would find the focus already taken for. It has a name by then, as at a new game, until the
// game's first prompt labels it: a screen reader told of a field with none guesses one
// from the text beside it (the welcome's last line, once the game has written it).
clearScreen();
view.line.focus();
document.addEventListener("DOMContentLoaded", startGame, { once: true });
