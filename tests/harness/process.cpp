#include "process.h"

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
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>

namespace {

// Generous: only a hung program should ever come near them.
constexpr int kStallMs = 30000;
constexpr int kWaitForMs = 10000;
constexpr int kPollMs = 10;

[[noreturn]] void fail(const std::string &what) { throw std::runtime_error(what); }

// The program's command line and environment as exec takes them, made whole before the fork:
// the child only execs, as a child of a process that may run threads must.
class Command {
  public:
    Command(Program program, const Setup &setup)
        : command_(std::move(program)), hangup_(setup.hangup_ignored ? SIG_IGN : SIG_DFL),
          broken_pipe_(setup.broken_pipe_ignored ? SIG_IGN : SIG_DFL) {
        if (command_.argv.empty()) {
            fail("a program to run without a command line");
        }
        argv_pointers_ = pointers(command_.argv);
        env_pointers_ = pointers(command_.env);
    }

    [[noreturn]] void exec() const {
        std::signal(SIGPIPE, broken_pipe_);
        std::signal(SIGHUP, hangup_);
        if (command_.prepare != nullptr) {
            command_.prepare();
        }
        execvpe(argv_pointers_[0], argv_pointers_.data(), env_pointers_.data());
        _exit(127);
    }

  private:
    static std::vector<char *> pointers(std::vector<std::string> &strings) {
        std::vector<char *> list(strings.size() + 1, nullptr);
        // Not const: exec takes char *, which only a string that may change gives.
        // cppcheck-suppress constParameterReference
        std::transform(strings.begin(), strings.end(), list.begin(), [](std::string &text) {
            return text.data();
        });
        return list;
    }

    Program command_;
    std::vector<char *> argv_pointers_; // into command_, which no longer changes
    std::vector<char *> env_pointers_;
    sighandler_t hangup_;
    sighandler_t broken_pipe_;
};

int exit_code_of(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Writing to a program that has already ended must fail with EPIPE, not kill the test.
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

// The number after the field's name (as "syscr:") in one of the kernel's files on the
// program, or -1 where the file or the field is missing, as once it has been reaped.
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

Program with_test_environment(Program program) {
    std::set<std::string> given;
    for (const auto &setting : program.env) {
        given.insert(setting.substr(0, setting.find('=')));
    }
    for (char **variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        if (given.count(entry.substr(0, entry.find('='))) == 0) {
            program.env.push_back(entry);
        }
    }
    return program;
}

Outcome run_to_end(Process process, const std::string &input) {
    // Written from a thread of its own: the program may fill its output pipe before it has
    // read all of its input. The thread owns the input pipe, so it shares nothing with the
    // Process this thread reads through.
    const int input_fd = process.take_input();
    std::thread writer([input_fd, &input] {
        // A program that stops reading early is no fault.
        static_cast<void>(write_all(input_fd, input));
        if (input_fd >= 0) {
            close(input_fd);
        }
    });
    const bool ended = process.read_to_end();
    writer.join();
    if (!ended) {
        fail("the program stalled");
    }
    const int exit_code = process.finish();
    return {process.output(), process.errors(), exit_code};
}

Process::Process(const Program &program, Started started)
    : pid_(started.pid), input_fd_(started.input_fd), output_fd_(started.output_fd),
      errors_fd_(started.errors_fd), crlf_lines_(program.crlf_lines), slowdown_(program.slowdown) {}

Process::Process(Process &&other) noexcept
    : pid_(other.pid_), input_fd_(other.input_fd_), output_fd_(other.output_fd_),
      errors_fd_(other.errors_fd_), crlf_lines_(other.crlf_lines_), slowdown_(other.slowdown_),
      exit_code_(other.exit_code_), output_(std::move(other.output_)),
      errors_(std::move(other.errors_)) {
    other.pid_ = -1;
    other.input_fd_ = -1;
    other.output_fd_ = -1;
    other.errors_fd_ = -1;
}

Process::~Process() {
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

Process Process::on_pipes(const Program &program, const Setup &setup) {
    ignore_sigpipe();
    const Command command(program, setup);
    const bool input_piped = setup.input.kind == Stream::Kind::pipe;
    const bool output_piped = setup.output.kind == Stream::Kind::pipe;
    const auto to_child = input_piped ? make_pipe() : std::array<int, 2>{-1, -1};
    const auto from_child = output_piped ? make_pipe() : std::array<int, 2>{-1, -1};
    const auto from_errors = setup.errors_with_output ? std::array<int, 2>{-1, -1} : make_pipe();
    const pid_t pid = fork();
    if (pid < 0) {
        fail("fork");
    }
    if (pid == 0) {
        const int child_output =
            output_piped ? from_child[1] : open_in_child(setup.output, O_WRONLY);
        place_standard_streams({input_piped ? to_child[0] : open_in_child(setup.input, O_RDONLY),
                                child_output,
                                setup.errors_with_output ? child_output : from_errors[1]});
        command.exec();
    }
    for (const int fd : {to_child[0], from_child[1], from_errors[1]}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    return {program, {pid, to_child[1], from_child[0], from_errors[0]}};
}

Process Process::on_terminal(const Program &program, const Setup &setup) {
    ignore_sigpipe();
    const Command command(program, setup);
    const auto from_errors = make_pipe();
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid < 0) {
        fail("forkpty");
    }
    if (pid == 0) {
        dup2(from_errors[1], STDERR_FILENO);
        if (setup.keys_as_typed) {
            take_keys_as_typed();
        }
        command.exec();
    }
    close(from_errors[1]);
    fcntl(terminal, F_SETFD, FD_CLOEXEC);
    return {program, {pid, terminal, terminal, from_errors[0]}};
}

int Process::scaled_ms(int ms) const { return ms * slowdown_; }

// Each line feed as the program writes it.
std::string Process::as_shown(const std::string &text) const {
    return crlf_lines_ ? with_crlf(text) : text;
}

// The text with each CR LF that ends a line as the LF alone. A LF that came without its CR
// is a fault of a program that ends its lines with CR LF.
std::string Process::as_written(const std::string &shown) const {
    if (!crlf_lines_) {
        return shown;
    }
    std::string text;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const bool ends_line = i + 1 < shown.size() && shown[i] == '\r' && shown[i + 1] == '\n';
        if (shown[i] == '\n' && (i == 0 || shown[i - 1] != '\r')) {
            fail("a line feed without its carriage return, at byte " + std::to_string(i) +
                 " of:\n" + shown);
        }
        if (!ends_line) {
            text += shown[i];
        }
    }
    return text;
}

Process::Read Process::read_available(int timeout_ms) {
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
        // A terminal whose program has ended reads as EIO rather than end of file.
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

bool Process::wait_for(const std::string &written) {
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

bool Process::read_to_end() {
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

bool Process::send(const std::string &bytes) const { return write_all(input_fd_, bytes); }

void Process::close_input() {
    if (input_fd_ >= 0 && input_fd_ != output_fd_) {
        close(input_fd_);
    }
    input_fd_ = -1;
}

int Process::take_input() {
    if (input_fd_ >= 0 && input_fd_ == output_fd_) {
        fail("a terminal's input is its output too, and cannot be handed over");
    }
    const int fd = input_fd_;
    input_fd_ = -1;
    return fd;
}

void Process::close_output() {
    if (output_fd_ >= 0) {
        close(output_fd_);
    }
    if (input_fd_ == output_fd_) {
        input_fd_ = -1;
    }
    output_fd_ = -1;
}

long Process::reads_done() const { return proc_number(pid_, "io", "syscr:"); }

bool Process::wait_until_asleep(long reads_before) const {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(scaled_ms(kWaitForMs));
    while (std::chrono::steady_clock::now() < deadline) {
        // The reads are counted before the state is looked at: a sleep seen only after they
        // are done is one that came after them, not the one they woke from.
        const bool read_enough = reads_before < 0 || reads_done() > reads_before;
        std::ifstream stat(proc_path(pid_, "stat"));
        std::string pid;
        std::string name; // in parentheses: the names of the programs waited on have no space
        std::string state;
        if (read_enough && stat >> pid >> name >> state && state == "S") {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    return false;
}

bool Process::still_running() {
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

long Process::peak_kib() const { return proc_number(pid_, "status", "VmHWM:"); }

std::string Process::output() const { return as_written(output_); }

std::string Process::errors() const { return as_written(errors_); }

int Process::finish() {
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
