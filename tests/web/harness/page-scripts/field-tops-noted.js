// Run before the page's own scripts (preloaded, or loaded first by the page's copy): notes
// where the page's field ("line") is on the screen, its top, at every frame from the page's
// first layout with its style to the game's first wait, each change once, for the tests to
// read (page.js, fieldTops). A tap aimed at the field while the game starts finds it there.
globalThis.quorvaneFieldTops = [];
addEventListener("DOMContentLoaded", function note() {
  const field = document.getElementById("line");
  const tops = globalThis.quorvaneFieldTops;
  if (field) {
    const top = field.getBoundingClientRect().top;
    if (tops.at(-1) !== top) tops.push(top);
  }
  if (document.body.dataset.game !== "waiting") requestAnimationFrame(note);
});
