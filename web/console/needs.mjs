// What the page needs of a browser beyond what every browser that runs WebAssembly has:
// DecompressionStream unpacks the game, which comes gzipped (web/host.js). A browser without
// it is told so before the game is asked for, as no game could run there.
const NEEDED = ["DecompressionStream"];

// The names of what scope (the page's globalThis) lacks of what the page needs.
export function missingFeatures(scope) {
  return NEEDED.filter((name) => typeof scope[name] !== "function");
}
