#include "game_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace {

// Generous: only a hung game should ever come near it.
constexpr int kStallMs = 30000;
constexpr int kWaitForMs = 10000;

[[noreturn]] void fail(const char *what) { throw std::runtime_error(what); }

[[noreturn]] void exec_game() {
    std::signal(SIGPIPE, SIG_DFL);
    // A sanitizer report must not pass for the game's own exit status 1: make it abort.
    setenv("ASAN_OPTIONS", "abort_on_error=1:detect_leaks=1", 0);
    setenv("UBSAN_OPTIONS", "abort_on_error=1:print_stacktrace=1", 0);
    execl(QUORVANE_BINARY, QUORVANE_BINARY, static_cast<char *>(nullptr));
    _exit(127);
}

int exit_code_of(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Writing to a game that has already ended must fail with EPIPE, not kill the test.
void ignore_sigpipe() { std::signal(SIGPIPE, SIG_IGN); }

struct Started {
    pid_t pid;
    int input_fd;
    int output_fd;
};

// The game with its standard input and output on pipes of their own.
Started start_on_pipes() {
    ignore_sigpipe();
    int to_game[2];
    int from_game[2];
    if (pipe2(to_game, O_CLOEXEC) != 0 || pipe2(from_game, O_CLOEXEC) != 0) {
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
    close(to_game[0]);
    close(from_game[1]);
    return {pid, to_game[1], from_game[0]};
}

} // namespace

Outcome run_game(const std::string &input) {
    const auto game = start_on_pipes();
    const pid_t pid = game.pid;
    int in = game.input_fd;
    const int out = game.output_fd;
    fcntl(in, F_SETFL, O_NONBLOCK);

    Outcome outcome;
    std::size_t sent = 0;
    if (input.empty()) {
        close(in);
        in = -1;
    }
    char buffer[65536];
    for (;;) {
        pollfd fds[2] = {{out, POLLIN, 0}, {in, POLLOUT, 0}};
        const int ready = poll(fds, in < 0 ? 1 : 2, kStallMs);
        if (ready == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            close(out);
            fail("the game stalled");
        }
        if (ready < 0 && errno != EINTR) {
            fail("poll");
        }
        if (in >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            const ssize_t n = write(in, input.data() + sent, input.size() - sent);
            if (n > 0) {
                sent += static_cast<std::size_t>(n);
            }
            if (sent == input.size() || (n < 0 && errno == EPIPE)) {
                close(in);
                in = -1;
            }
        }
        if ((fds[0].revents & (POLLIN | POLLHUP)) != 0) {
            const ssize_t n = read(out, buffer, sizeof buffer);
            if (n == 0) {
                break;
            }
            if (n > 0) {
                outcome.output.append(buffer, static_cast<std::size_t>(n));
            }
        }
    }
    if (in >= 0) {
        close(in);
    }
    close(out);
    int status = 0;
    waitpid(pid, &status, 0);
    outcome.exit_code = exit_code_of(status);
    return outcome;
}

Session::Session(pid_t pid, int input_fd, int output_fd)
    : pid_(pid), input_fd_(input_fd), output_fd_(output_fd) {}

Session::Session(Session &&other) noexcept
    : pid_(other.pid_), input_fd_(other.input_fd_), output_fd_(other.output_fd_),
      exit_code_(other.exit_code_), output_(std::move(other.output_)) {
    other.pid_ = -1;
    other.input_fd_ = -1;
    other.output_fd_ = -1;
}

Session::~Session() {
    if (pid_ > 0 && exit_code_ < 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (input_fd_ >= 0 && input_fd_ != output_fd_) {
        close(input_fd_);
    }
    if (output_fd_ >= 0) {
        close(output_fd_);
    }
}

Session Session::on_pipes() {
    const auto game = start_on_pipes();
    return Session(game.pid, game.input_fd, game.output_fd);
}

Session Session::on_terminal() {
    ignore_sigpipe();
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) {
        fail("forkpty");
    }
    if (pid == 0) {
        exec_game();
    }
    fcntl(master, F_SETFD, FD_CLOEXEC);
    return Session(pid, master, master);
}

Session::Read Session::read_available(int timeout_ms) {
    pollfd fd = {output_fd_, POLLIN, 0};
    if (poll(&fd, 1, timeout_ms) <= 0) {
        return Read::nothing;
    }
    char buffer[4096];
    // A terminal whose game has ended reads as EIO rather than end of file.
    const ssize_t n = read(output_fd_, buffer, sizeof buffer);
    if (n <= 0) {
        return Read::closed;
    }
    output_.append(buffer, static_cast<std::size_t>(n));
    return Read::some;
}

bool Session::wait_for(const std::string &text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitForMs);
    auto ends_with_text = [&] {
        return output_.size() >= text.size() &&
               output_.compare(output_.size() - text.size(), text.size(), text) == 0;
    };
    while (!ends_with_text()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        if (read_available(static_cast<int>(left.count())) == Read::closed) {
            return false;
        }
    }
    return true;
}

void Session::send(const std::string &bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = write(input_fd_, bytes.data() + sent, bytes.size() - sent);
        if (n <= 0) {
            fail("write to the game");
        }
        sent += static_cast<std::size_t>(n);
    }
}

void Session::close_input() {
    if (input_fd_ != output_fd_) {
        close(input_fd_);
        input_fd_ = -1;
    }
}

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

int Session::finish() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitForMs);
    while (still_running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            exit_code_ = 128 + SIGKILL;
            break;
        }
        read_available(10);
    }
    while (read_available(0) == Read::some) {
    }
    return exit_code_;
}
