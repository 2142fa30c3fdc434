// Runs the real game binary, on pipes or on a pseudo-terminal, and collects what it shows.
#ifndef GAME_PROCESS_H
#define GAME_PROCESS_H

#include <sys/types.h>

#include <string>

struct Outcome {
    std::string output;
    int exit_code = -1; // the exit status, or 128 + the signal that ended the game
};

// Feeds the whole of input to the game's standard input, closes it, and waits for the end.
Outcome run_game(const std::string &input);

// A game played as a person or a driving program would: reading what it shows before
// answering it.
class Session {
  public:
    static Session on_pipes();
    static Session on_terminal();

    Session(Session &&other) noexcept;
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;
    Session &operator=(Session &&) = delete;
    ~Session();

    // Reads until the output so far ends with text; false if it does not within a few seconds.
    bool wait_for(const std::string &text);
    // Reads until the game closes its output; false if it stalls first.
    bool read_to_end();
    // False once the game no longer reads its input.
    [[nodiscard]] bool send(const std::string &bytes) const;
    void close_input();
    bool still_running();
    // The game's peak resident memory so far, counted from its own start (a child's
    // resource usage would also count the test process it was forked from).
    [[nodiscard]] long peak_kib() const;
    // Waits for the game to end and returns its exit code as in Outcome.
    int finish();
    [[nodiscard]] const std::string &output() const { return output_; }

  private:
    struct Started {
        pid_t pid;
        int input_fd;
        int output_fd;
    };
    explicit Session(Started started);

    enum class Read { some, nothing, closed };
    Read read_available(int timeout_ms);

    pid_t pid_;
    int input_fd_;
    int output_fd_;
    int exit_code_ = -1;
    std::string output_;
};

#endif
