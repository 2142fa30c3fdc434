// Runs the real game binary, on pipes or on a pseudo-terminal, and collects what it shows.
#ifndef GAME_PROCESS_H
#define GAME_PROCESS_H

#include "game_facts.h"
#include "process.h"

#include <ctime>
#include <string>
#include <vector>

// Whether the game under test is the Windows one, played under Wine. It ends its lines with
// CR LF, as Windows does: output() and errors() give them back as the LF alone, so that one
// expected text serves both games, and wait_for() looks for them as the game shows them.
#ifdef QUORVANE_WINDOWS_GAME
constexpr bool kWindowsGame = true;
#else
constexpr bool kWindowsGame = false;
#endif

// Whether the game under test is the browser one, played by the page's host under Node.
// Node ignores SIGPIPE, as Windows has none; and it opens /dev/null in place of a standard
// stream that it was started without, so the game never learns that one was closed.
#ifdef QUORVANE_WEB_GAME
constexpr bool kWebGame = true;
#else
constexpr bool kWebGame = false;
#endif

// Whether the game under test, cross-built for another machine, runs under the emulator that
// the build names (qemu-user, say): the emulator is then the game's process, and the game's
// memory is counted with the emulator's own.
#ifdef QUORVANE_EMULATOR
constexpr bool kEmulatedGame = true;
#else
constexpr bool kEmulatedGame = false;
#endif

// Unless a test asks for another second or the real clock, every game runs with the clock
// held at this second (2026-12-15 12:00:00 UTC, tests/game-facts.json says), so every game
// draws the same code however slowly it runs.
constexpr std::time_t kFixedSecond = game_facts::kFixedSecond;

// How a game is started: its streams and signals, and its arguments and clock.
struct Launch : Setup {
    std::vector<std::string> args;
    bool real_clock = false;
    std::time_t held_second = kFixedSecond; // where the clock is not the real one
};

// Feeds the whole of input to the game's standard input, closes it, and waits for the end.
Outcome run_game(const std::string &input, const Launch &launch = {});

// True where QUORVANE_GAME_WRAPPER runs every game under another program (valgrind, say):
// then the game is slow, and its memory is the wrapper's.
bool game_is_wrapped();

// A game played as a person or a driving program would: reading what it shows before
// answering it.
class Session : public Process {
  public:
    static Session on_pipes(const Launch &launch = {});
    // Standard error stays a pipe: what the game says there is not part of what it shows.
    static Session on_terminal(const Launch &launch = {});

  private:
    explicit Session(Process process) : Process(std::move(process)) {}
};

#endif
