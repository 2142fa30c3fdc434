#include "game_process.h"
#include "game_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

// Generous: only a hung game should ever come near them.
constexpr int kStallMs = 30000;
constexpr int kWaitForMs = 10000;
constexpr int kPollMs = 10;
// A wrapped game is many times slower; the waits, generous already, grow this much.
constexpr int kWrappedSlowdown = 10;

[[noreturn]] void fail(const char *what) { throw std::runtime_error(what); }

int scaled_ms(int ms) { return game_is_wrapped() ? ms * kWrappedSlowdown : ms; }

std::vector<std::string> words(const char *text) {
    std::istringstream in(text == nullptr ? "" : text);
    std::vector<std::string> found;
    for (std::string word; in >> word;) {
        found.push_back(word);
    }
    return found;
}

// Each line feed as the game shows it: the Windows game ends its lines with CR LF.
std::string as_shown(const std::string &text) { return kWindowsGame ? with_crlf(text) : text; }

// The text as the Linux game writes it: each CR LF that ends a Windows game's line becomes
// the LF alone. A LF that came without its CR is a fault of the Windows game.
std::string as_written(const std::string &shown) {
    if (!kWindowsGame) {
        return shown;
    }
    std::string text;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const bool ends_line = i + 1 < shown.size() && shown[i] == '\r' && shown[i + 1] == '\n';
        if (shown[i] == '\n' && (i == 0 || shown[i - 1] != '\r')) {
            fail(("a line feed without its carriage return, at byte " + std::to_string(i) +
                  " of:\n" + shown)
                     .c_str());
        }
        if (!ends_line) {
            text += shown[i];
        }
    }
    return text;
}

// The game's command line and environment (see game_command), QUORVANE_GAME_WRAPPER's
// words first.
class Command {
  public:
    explicit Command(const Launch &launch)
        : command_(game_command(launch)), hangup_(launch.hangup_ignored ? SIG_IGN : SIG_DFL),
          broken_pipe_(launch.broken_pipe_ignored ? SIG_IGN : SIG_DFL) {
        const auto wrapper = words(std::getenv("QUORVANE_GAME_WRAPPER"));
        command_.argv.insert(command_.argv.begin(), wrapper.begin(), wrapper.end());
        argv_pointers_ = pointers(command_.argv);
        env_pointers_ = pointers(command_.env);
    }

    [[noreturn]] void exec() const {
        std::signal(SIGPIPE, broken_pipe_);
        std::signal(SIGHUP, hangup_);
        prepare_game_start();
        execvpe(argv_pointers_[0], argv_pointers_.data(), env_pointers_.data());
        _exit(127);
    }

  private:
    static std::vector<char *> pointers(std::vector<std::string> &strings) {
        std::vector<char *> list(strings.size() + 1, nullptr);
        std::transform(strings.begin(), strings.end(), list.begin(), [](std::string &text) {
            return text.data();
        });
        return list;
    }

    GameCommand command_;
    std::vector<char *> argv_pointers_; // into command_, which no longer changes
    std::vector<char *> env_pointers_;
    sighandler_t hangup_;
    sighandler_t broken_pipe_;
};

int exit_code_of(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Writing to a game that has already ended must fail with EPIPE, not kill the test.
void ignore_sigpipe() { std::signal(SIGPIPE, SIG_IGN); }

std::array<int, 2> make_pipe() {
    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC) != 0) {
        fail("pipe");
    }
    return ends;
}

// In the child: what each standard stream is to become, from descriptors that may well be
// 0, 1 or 2 themselves (the test may have started with one of them closed). Each is first
// moved out of the way, then put in place; -1 leaves the stream closed.
void place_standard_streams(std::array<int, 3> sources) {
    for (int &fd : sources) {
        if (fd >= 0) {
            fd = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        }
    }
    for (int target = 0; target < 3; ++target) {
        const int fd = sources.at(static_cast<std::size_t>(target));
        if (fd >= 0) {
            dup2(fd, target);
        } else {
            close(target);
        }
    }
}

// In the child, on the terminal that is its standard input.
void take_keys_as_typed() {
    termios mode{};
    if (tcgetattr(STDIN_FILENO, &mode) == 0) {
        mode.c_lflag &= ~static_cast<tcflag_t>(ICANON);
        mode.c_cc[VMIN] = 1;
        mode.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &mode);
    }
}

int open_in_child(const Stream &stream, int flags) {
    return stream.kind == Stream::Kind::file ? open(stream.path.c_str(), flags | O_CLOEXEC) : -1;
}

// False once the reader no longer reads.
bool write_all(int fd, const std::string &bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + sent, bytes.size() - sent);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::string proc_path(pid_t pid, const char *file) {
    return "/proc/" + std::to_string(pid) + "/" + file;
}

// The number after the field's name (as "syscr:") in one of the kernel's files on the game,
// or -1 where the file or the field is missing, as once the game has been reaped.
long proc_number(pid_t pid, const char *file, const std::string &field) {
    std::ifstream text(proc_path(pid, file));
    for (std::string word; text >> word;) {
        if (word == field) {
            long number = -1;
            text >> number;
            return number;
        }
    }
    return -1;
}

} // namespace

std::string with_crlf(const std::string &text) {
    std::string converted;
    for (const char c : text) {
        converted += c == '\n' ? "\r\n" : std::string(1, c);
    }
    return converted;
}

bool game_is_wrapped() { return !words(std::getenv("QUORVANE_GAME_WRAPPER")).empty(); }

Outcome run_game(const std::string &input, const Launch &launch) {
    auto game = Session::on_pipes(launch);
    // Written from a thread of its own: the game may fill its output pipe before it has
    // read all of its input. The thread owns the input pipe, so it shares nothing with the
    // Session this thread reads through.
    const int input_fd = game.take_input();
    std::thread writer([input_fd, &input] {
        // A game that stops reading early is no fault.
        static_cast<void>(write_all(input_fd, input));
        if (input_fd >= 0) {
            close(input_fd);
        }
    });
    const bool ended = game.read_to_end();
    writer.join();
    if (!ended) {
        fail("the game stalled");
    }
    const int exit_code = game.finish();
    return {game.output(), game.errors(), exit_code};
}

Session::Session(Started started)
    : pid_(started.pid), input_fd_(started.input_fd), output_fd_(started.output_fd),
      errors_fd_(started.errors_fd) {}

Session::Session(Session &&other) noexcept
    : pid_(other.pid_), input_fd_(other.input_fd_), output_fd_(other.output_fd_),
      errors_fd_(other.errors_fd_), exit_code_(other.exit_code_), output_(std::move(other.output_)),
      errors_(std::move(other.errors_)) {
    other.pid_ = -1;
    other.input_fd_ = -1;
    other.output_fd_ = -1;
    other.errors_fd_ = -1;
}

Session::~Session() {
    if (pid_ > 0 && exit_code_ < 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close_input();
    for (const int fd : {output_fd_, errors_fd_}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

Session Session::on_pipes(const Launch &launch) {
    ignore_sigpipe();
    Command command(launch);
    const bool input_piped = launch.input.kind == Stream::Kind::pipe;
    const bool output_piped = launch.output.kind == Stream::Kind::pipe;
    const auto to_game = input_piped ? make_pipe() : std::array<int, 2>{-1, -1};
    const auto from_game = output_piped ? make_pipe() : std::array<int, 2>{-1, -1};
    const auto from_errors = make_pipe();
    const pid_t pid = fork();
    if (pid < 0) {
        fail("fork");
    }
    if (pid == 0) {
        place_standard_streams(
            {input_piped ? to_game[0] : open_in_child(launch.input, O_RDONLY),
             output_piped ? from_game[1] : open_in_child(launch.output, O_WRONLY), from_errors[1]});
        command.exec();
    }
    for (const int fd : {to_game[0], from_game[1], from_errors[1]}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    return Session({pid, to_game[1], from_game[0], from_errors[0]});
}

Session Session::on_terminal(const Launch &launch) {
    ignore_sigpipe();
    Command command(launch);
    const auto from_errors = make_pipe();
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid < 0) {
        fail("forkpty");
    }
    if (pid == 0) {
        dup2(from_errors[1], STDERR_FILENO);
        if (launch.keys_as_typed) {
            take_keys_as_typed();
        }
        command.exec();
    }
    close(from_errors[1]);
    fcntl(terminal, F_SETFD, FD_CLOEXEC);
    return Session({pid, terminal, terminal, from_errors[0]});
}

Session::Read Session::read_available(int timeout_ms) {
    const std::array<std::pair<int *, std::string *>, 2> streams = {
        std::pair{&output_fd_, &output_}, std::pair{&errors_fd_, &errors_}};
    std::array<pollfd, 2> ready{};
    for (std::size_t i = 0; i < streams.size(); ++i) {
        ready.at(i) = {*streams.at(i).first, POLLIN, 0};
    }
    if (output_fd_ < 0 && errors_fd_ < 0) {
        return Read::closed;
    }
    if (poll(ready.data(), ready.size(), timeout_ms) <= 0) {
        return Read::nothing;
    }
    for (std::size_t i = 0; i < streams.size(); ++i) {
        auto [fd, text] = streams.at(i);
        if (*fd < 0 || ready.at(i).revents == 0) {
            continue;
        }
        std::array<char, 65536> buffer{};
        // A terminal whose game has ended reads as EIO rather than end of file.
        const ssize_t n = read(*fd, buffer.data(), buffer.size());
        if (n > 0) {
            text->append(buffer.data(), static_cast<std::size_t>(n));
            continue;
        }
        if (*fd != input_fd_) {
            close(*fd);
        }
        *fd = -1;
    }
    return output_fd_ < 0 && errors_fd_ < 0 ? Read::closed : Read::some;
}

bool Session::wait_for(const std::string &written) {
    const auto text = as_shown(written);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(scaled_ms(kWaitForMs));
    auto ends_with_text = [&] {
        return output_.size() >= text.size() &&
               output_.compare(output_.size() - text.size(), text.size(), text) == 0;
    };
    while (!ends_with_text()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || output_fd_ < 0 ||
            read_available(static_cast<int>(left.count())) == Read::closed) {
            return false;
        }
    }
    return true;
}

bool Session::read_to_end() {
    for (;;) {
        switch (read_available(scaled_ms(kStallMs))) {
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

bool Session::send(const std::string &bytes) const { return write_all(input_fd_, bytes); }

void Session::close_input() {
    if (input_fd_ >= 0 && input_fd_ != output_fd_) {
        close(input_fd_);
    }
    input_fd_ = -1;
}

int Session::take_input() {
    if (input_fd_ >= 0 && input_fd_ == output_fd_) {
        fail("a terminal's input is its output too, and cannot be handed over");
    }
    const int fd = input_fd_;
    input_fd_ = -1;
    return fd;
}

void Session::close_output() {
    if (output_fd_ >= 0) {
        close(output_fd_);
    }
    if (input_fd_ == output_fd_) {
        input_fd_ = -1;
    }
    output_fd_ = -1;
}

long Session::reads_done() const { return proc_number(pid_, "io", "syscr:"); }

bool Session::wait_until_asleep(long reads_before) const {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(scaled_ms(kWaitForMs));
    while (std::chrono::steady_clock::now() < deadline) {
        // The reads are counted before the state is looked at: a sleep seen only after they
        // are done is one that came after them, not the one they woke from.
        const bool read_enough = reads_before < 0 || reads_done() > reads_before;
        std::ifstream stat(proc_path(pid_, "stat"));
        std::string pid;
        std::string name; // in parentheses, and without spaces: the game's own
        std::string state;
        if (read_enough && stat >> pid >> name >> state && state == "S") {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    return false;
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

long Session::peak_kib() const { return proc_number(pid_, "status", "VmHWM:"); }

std::string Session::output() const { return as_written(output_); }

std::string Session::errors() const { return as_written(errors_); }

int Session::finish() {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(scaled_ms(kWaitForMs));
    while (still_running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            exit_code_ = 128 + SIGKILL;
            break;
        }
        if (read_available(kPollMs) == Read::closed) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        }
    }
    while (read_available(0) == Read::some) {
    }
    return exit_code_;
}
