// Holds the calendar clock still for the browser build's tests, as fixed_clock.cpp does for
// the native game: Date.now() and new Date() answer the second that QUORVANE_FIXED_SECOND
// names, so a test knows the hidden code before the game draws it. Under Node it is loaded
// with --require and reads the environment; in a page it is injected before the page's own
// scripts, after globalThis.quorvaneFixedSecond has been set. A Date of a given moment, and
// every other clock (performance.now, timers), runs as ever, so timeouts still expire.
(function holdClock(global) {
  const second =
    global.quorvaneFixedSecond !== undefined
      ? String(global.quorvaneFixedSecond)
      : typeof process === "object" && process.env
        ? process.env.QUORVANE_FIXED_SECOND
        : undefined;
  if (second === undefined || !/^-?[0-9]+$/.test(second)) {
    // Loaded without a second to hold: a fault of the test harness.
    throw new Error(`fixed_clock.js: no whole second to hold the clock at (${second})`);
  }
  const milliseconds = Number(second) * 1000;
  const RealDate = global.Date;
  RealDate.now = () => milliseconds;
  global.Date = new Proxy(RealDate, {
    construct(target, args, newTarget) {
      return Reflect.construct(target, args.length === 0 ? [milliseconds] : args, newTarget);
    },
    // Date() called without new tells the time as a string.
    apply(target) {
      return new target(milliseconds).toString();
    },
  });
})(globalThis);
