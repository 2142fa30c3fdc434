// Where the engine tells no console errors, the page's copy loads this before the page's own
// scripts: it notes those the scripts report, console.error and what fails to run or load
// (an error event, caught before its target), for the tests to read (page.js, errorsNoted).
globalThis.quorvaneErrors = [];
addEventListener(
  "error",
  (event) =>
    globalThis.quorvaneErrors.push(
      String(event.message || (event.target && (event.target.src || event.target.href))),
    ),
  true,
);
const consoleError = console.error;
console.error = (...said) => {
  globalThis.quorvaneErrors.push(said.map(String).join(" "));
  consoleError.apply(console, said);
};
