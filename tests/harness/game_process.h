// Runs the real game binary, on pipes or on a pseudo-terminal, and collects what it shows.
#ifndef GAME_PROCESS_H
#define GAME_PROCESS_H

#include <sys/types.h>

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

// The text with each line feed as Windows ends a line: CR LF.
std::string with_crlf(const std::string &text);

// Whether the game under test is the browser one, played by the page's host under Node.
// Node ignores SIGPIPE, as Windows has none; and it opens /dev/null in place of a standard
// stream that it was started without, so the game never learns that one was closed.
#ifdef QUORVANE_WEB_GAME
constexpr bool kWebGame = true;
#else
constexpr bool kWebGame = false;
#endif

// Unless a test asks for the real clock, every game runs with the clock held at this second
// (2026-12-15 12:00:00 UTC), so every game draws the same code however slowly it runs.
constexpr std::time_t kFixedSecond = 1797336000;

// One of the game's standard streams: a pipe to the test, a file, or closed.
struct Stream {
    enum class Kind { pipe, file, closed };
    Kind kind = Kind::pipe;
    std::string path;

    static Stream file(std::string path) { return {Kind::file, std::move(path)}; }
    static Stream closed() { return {Kind::closed, ""}; }
};

// How a game is started.
struct Launch {
    std::vector<std::string> args;
    Stream input;
    Stream output;
    bool real_clock = false;
    bool hangup_ignored = false;      // as under nohup
    bool broken_pipe_ignored = false; // as under a parent that ignores SIGPIPE, which passes it on
    // On a terminal: keys reach the game as they are typed, not a line at a time, as where a
    // program before it left the terminal out of canonical mode (stty -icanon).
    bool keys_as_typed = false;
};

struct Outcome {
    std::string output; // standard output, where it is a pipe
    std::string errors; // standard error
    int exit_code = -1; // the exit status, or 128 + the signal that ended the game
};

// Feeds the whole of input to the game's standard input, closes it, and waits for the end.
Outcome run_game(const std::string &input, const Launch &launch = {});

// True where QUORVANE_GAME_WRAPPER runs every game under another program (valgrind, say):
// then the game is slow, and its memory is the wrapper's.
bool game_is_wrapped();

// A game played as a person or a driving program would: reading what it shows before
// answering it.
class Session {
  public:
    static Session on_pipes(const Launch &launch = {});
    // Standard error stays a pipe: what the game says there is not part of what it shows.
    static Session on_terminal(const Launch &launch = {});

    Session(Session &&other) noexcept;
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;
    Session &operator=(Session &&) = delete;
    ~Session();

    // Reads until the output so far ends with text, as the game writes it; false if it does
    // not within a few seconds.
    bool wait_for(const std::string &written);
    // Reads until the game closes its output and its errors; false if it stalls first.
    bool read_to_end();
    // False once the game no longer reads its input.
    [[nodiscard]] bool send(const std::string &bytes) const;
    void close_input();
    // Hands the input pipe over to the caller, who then alone writes to it and closes it: the
    // Session no longer touches it, so another thread may write while this one reads.
    [[nodiscard]] int take_input();
    // Stops reading the game's output: closes the pipe's reading end, or the terminal's
    // controlling side, as a terminal window closing does.
    void close_output();
    // How many reads the game has finished so far.
    [[nodiscard]] long reads_done() const;
    // Waits until the game sleeps, as it does only while it waits for input, having finished
    // more than reads_before reads; false if it does not within a few seconds.
    [[nodiscard]] bool wait_until_asleep(long reads_before = -1) const;
    bool still_running();
    // The game's peak resident memory so far, counted from its own start (a child's
    // resource usage would also count the test process it was forked from).
    [[nodiscard]] long peak_kib() const;
    // Waits for the game to end and returns its exit code as in Outcome.
    int finish();
    [[nodiscard]] std::string output() const;
    [[nodiscard]] std::string errors() const;

  private:
    struct Started {
        pid_t pid;
        int input_fd;
        int output_fd;
        int errors_fd;
    };
    explicit Session(Started started);

    enum class Read { some, nothing, closed };
    Read read_available(int timeout_ms);

    pid_t pid_;
    int input_fd_;
    int output_fd_;
    int errors_fd_;
    int exit_code_ = -1;
    std::string output_;
    std::string errors_;
};

#endif
