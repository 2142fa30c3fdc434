/*
 * Runs the game as a child process for the tests, on pipes or on a pseudo-terminal, and gathers
 * its output and exit code. A Session owns the child's pid and the descriptors that reach it; its
 * reading methods all append to one output buffer. run_game does a whole run at once: start, feed,
 * drain, reap. For a dialogue, wait_for and send alternate until finish collects the exit code.
 */
#include "game_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace {

// Generous: only a hung game should ever come near them.
constexpr int kStallMs = 30000;
constexpr int kWaitForMs = 10000;
constexpr int kPollMs = 10;

[[noreturn]] void fail(const char *what) { throw std::runtime_error(what); }

[[noreturn]] void exec_game() {
    // An ignored SIGPIPE would outlive both fork and exec, so the default is put back for the
    // game.
    std::signal(SIGPIPE, SIG_DFL);
    // A sanitizer report must not pass for the game's own exit status 1: make it abort.
    setenv("ASAN_OPTIONS", "abort_on_error=1:detect_leaks=1", 0);
    setenv("UBSAN_OPTIONS", "abort_on_error=1:print_stacktrace=1", 0);
    execl(QUORVANE_BINARY, QUORVANE_BINARY, static_cast<char *>(nullptr));
    _exit(127);
}

// A death by signal stays apart from the game's own statuses: SIGABRT, 6, gives 134.
int exit_code_of(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Writing to a game that has already ended must fail with EPIPE, not kill the test.
void ignore_sigpipe() { std::signal(SIGPIPE, SIG_IGN); }

} // namespace

Outcome run_game(const std::string &input) {
    auto game = Session::on_pipes();
    // Written from a thread of its own: the game may fill its output pipe before it has
    // read all of its input.
    std::thread writer([&game, &input] {
        static_cast<void>(game.send(input)); // a game that stops reading early is no fault
        game.close_input();
    });
    // On a stall this kills the game, which also fails a blocked send, so the join below cannot
    // hang.
    const bool ended = game.read_to_end();
    writer.join();
    if (!ended) {
        fail("the game stalled");
    }
    return {game.output(), game.finish()};
}

Session::Session(Started started)
    : pid_(started.pid), input_fd_(started.input_fd), output_fd_(started.output_fd) {}

Session::Session(Session &&other) noexcept
    : pid_(other.pid_), input_fd_(other.input_fd_), output_fd_(other.output_fd_),
      exit_code_(other.exit_code_), output_(std::move(other.output_)) {
    other.pid_ = -1;
    other.input_fd_ = -1;
    other.output_fd_ = -1;
}

Session::~Session() {
    // A negative exit_code_ means the child is not reaped yet; a moved-from Session has pid -1,
    // which kill would take for every process it may signal.
    if (pid_ > 0 && exit_code_ < 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close_input();
    if (output_fd_ >= 0) {
        close(output_fd_);
    }
}

Session Session::on_pipes() {
    ignore_sigpipe();
    std::array<int, 2> to_game{};
    std::array<int, 2> from_game{};
    // dup2's copies lose the close-on-exec flag, so the game keeps just those; holding its own
    // input's write end, it would never see that input end.
    if (pipe2(to_game.data(), O_CLOEXEC) != 0 || pipe2(from_game.data(), O_CLOEXEC) != 0) {
        fail("pipe");
    }
    const pid_t pid = fork();
    if (pid < 0) {
        fail("fork");
    }
    if (pid == 0) {
        dup2(to_game[0], STDIN_FILENO);
        dup2(from_game[1], STDOUT_FILENO);
        exec_game();
    }
    // While the parent held the output's write end, reading would never reach the end.
    close(to_game[0]);
    close(from_game[1]);
    return Session({pid, to_game[1], from_game[0]});
}

Session Session::on_terminal() {
    ignore_sigpipe();
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid < 0) {
        fail("forkpty");
    }
    if (pid == 0) {
        exec_game();
    }
    fcntl(terminal, F_SETFD, FD_CLOEXEC);
    return Session({pid, terminal, terminal});
}

Session::Read Session::read_available(int timeout_ms) {
    pollfd ready = {output_fd_, POLLIN, 0};
    // A hang-up wakes poll too, so the read below gets to report the close.
    if (poll(&ready, 1, timeout_ms) <= 0) {
        return Read::nothing;
    }
    std::array<char, 65536> buffer{};
    // A terminal whose game has ended reads as EIO rather than end of file.
    const ssize_t n = read(output_fd_, buffer.data(), buffer.size());
    if (n <= 0) {
        return Read::closed;
    }
    output_.append(buffer.data(), static_cast<std::size_t>(n));
    return Read::some;
}

// The text must be the very end of all output so far: if it already is, this returns at once. One
// deadline covers all the reads together.
bool Session::wait_for(const std::string &text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitForMs);
    auto ends_with_text = [&] {
        return output_.size() >= text.size() &&
               output_.compare(output_.size() - text.size(), text.size(), text) == 0;
    };
    while (!ends_with_text()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || read_available(static_cast<int>(left.count())) == Read::closed) {
            return false;
        }
    }
    return true;
}

bool Session::read_to_end() {
    for (;;) {
        switch (read_available(kStallMs)) {
        case Read::closed:
            return true;
        case Read::nothing:
            kill(pid_, SIGKILL);
            return false;
        case Read::some:
            break;
        }
    }
}

bool Session::send(const std::string &bytes) const {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = write(input_fd_, bytes.data() + sent, bytes.size() - sent);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// On a terminal the descriptor stays open for reading, so the game sees no end of input.
void Session::close_input() {
    if (input_fd_ >= 0 && input_fd_ != output_fd_) {
        close(input_fd_);
    }
    input_fd_ = -1;
}

// A child can be reaped just once, so its code is kept for later calls.
bool Session::still_running() {
    if (exit_code_ >= 0) {
        return false;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exit_code_ = exit_code_of(status);
        return false;
    }
    return true;
}

// Gives -1 once the game has ended, as its memory figures go with it.
long Session::peak_kib() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string field;
    while (status >> field) {
        if (field == "VmHWM:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    }
    return -1;
}

// Reads while waiting, since a game blocked on a full pipe could not exit. One killed at the
// deadline gives 128 + 9 = 137.
int Session::finish() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitForMs);
    while (still_running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            exit_code_ = 128 + SIGKILL;
            break;
        }
        read_available(kPollMs);
    }
    // Takes what the game wrote between the last read and its exit.
    while (read_available(0) == Read::some) {
    }
    return exit_code_;
}
