#ifndef CLASS_QUORVANE_H
#define CLASS_QUORVANE_H

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <streambuf>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace quorvane {

constexpr std::size_t kCodeLength = 4;
constexpr int kMaxGuesses = 10;
constexpr int kExitInputEnded = 1;
constexpr int kExitTrouble = 2;

// The draws are reduced mod 9 and the sum folded into [1023, 9876]: the smallest and
// largest four-digit numbers whose digits all differ.
constexpr int kDrawBase = 9;
constexpr int kLowestCode = 1023;
constexpr int kCodeSpan = 8854;

constexpr const char *kInvalidGuess = "Please Enter a valid guess\n";
constexpr const char *kPressEnter = "\nPress [enter] to exit game...";

// The number a single draw of four generator values stands for.
constexpr int code_value(int r1, int r2, int r3, int r4) {
    const int sum =
        (r1 % kDrawBase) * 1000 + (r2 % kDrawBase) * 100 + (r3 % kDrawBase) * 10 + (r4 % kDrawBase);
    return sum % kCodeSpan + kLowestCode;
}

// Writes the last four decimal digits of value into code, which holds four characters.
inline void write_digits(int value, std::string &code) {
    for (std::size_t i = 0; i < kCodeLength; ++i) {
        code[kCodeLength - 1 - i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// Four ASCII digits, the first not '0'. Bytes above 0x7F are never digits.
inline bool is_well_formed(const std::string &line) {
    if (line.size() != kCodeLength) {
        return false;
    }
    if (line[0] < '1' || line[0] > '9') {
        return false;
    }
    for (std::size_t i = 1; i < kCodeLength; ++i) {
        if (line[i] < '0' || line[i] > '9') {
            return false;
        }
    }
    return true;
}

inline bool has_repeated_digit(const std::string &digits) {
    for (std::size_t i = 0; i < kCodeLength; ++i) {
        for (std::size_t j = i + 1; j < kCodeLength; ++j) {
            if (digits[i] == digits[j]) {
                return true;
            }
        }
    }
    return false;
}

// All "+" (right digit, right place) before all "-" (right digit, wrong place), so the
// marks never say which position earned them.
inline std::string marks(const std::string &guess, const std::string &code) {
    std::string line;
    for (std::size_t i = 0; i < kCodeLength; ++i) {
        if (guess[i] == code[i]) {
            line += '+';
        }
    }
    for (std::size_t i = 0; i < kCodeLength; ++i) {
        const std::size_t found = code.find(guess[i]);
        if (found != std::string::npos && found != i) {
            line += '-';
        }
    }
    return line;
}

// Reads one line from in, without its line feed or the carriage return just before it.
// Only the first kCodeLength + 1 bytes are kept: enough to tell a guess from a line that
// is too long, however long the line really is. Returns false at end of input (or on a
// failed read) before any byte of a line; a last line without a line feed still counts.
inline bool read_line(std::streambuf &in, std::string &line) {
    constexpr std::size_t keep = kCodeLength + 1;
    constexpr auto eof = std::char_traits<char>::eof();
    line.clear();
    bool read_any = false;
    bool cut = false; // bytes were dropped after the first kept ones
    char last = '\0';
    for (auto c = in.sbumpc(); c != eof; c = in.sbumpc()) {
        read_any = true;
        if (c == '\n') {
            if (last == '\r' && !cut) {
                line.pop_back();
            }
            return true;
        }
        last = static_cast<char>(c);
        if (line.size() < keep) {
            line += last;
        } else {
            cut = true;
        }
    }
    return read_any;
}

// The one place that reports a failure: "quorvane: what: why" on standard error, which
// nothing else writes to, then the status that says there was trouble.
// A failure that left errno unset is still one of input or output.
[[noreturn]] inline void fail(const char *what, int error) {
    std::cerr << "quorvane: " << what << ": " << std::strerror(error != 0 ? error : EIO) << '\n';
    std::exit(kExitTrouble);
}

// Why the last write failed. Windows has no SIGPIPE: a pipe whose reader has gone fails the
// write, and its C library calls that EINVAL, which would blame the game. It is a broken
// pipe, as on every other system: the C library keeps Windows' own error beside errno.
inline int write_error() {
    const int error = errno;
#ifdef _WIN32
    if (error == EINVAL) {
        switch (_doserrno) {
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA:
        case ERROR_PIPE_NOT_CONNECTED:
            return EPIPE;
        default:
            break;
        }
    }
#endif
    return error;
}

// std::flush, except that a write that failed ends the game: nobody would see the rest. A
// write can fail before the flush, once the stream's buffer is full; the stream then does
// nothing more, so errno still tells why.
inline std::ostream &flushed(std::ostream &out) {
    if (!out.flush()) {
        fail("write error", write_error());
    }
    return out;
}

// std::endl, with flushed's check.
inline std::ostream &end_line(std::ostream &out) { return flushed(out.put('\n')); }

// getchar does not flush std::cout, so the text is flushed here to stand on the console
// while the program waits. std::cin reads through the same C stream, so this takes the
// character right after the last line read, however much input is already buffered. The
// end of input, or a failed read, ends the wait as Enter would: the game is over anyway.
inline void wait_for_enter() {
    std::cout << kPressEnter << flushed;
    std::getchar();
}

// Windows' C library reads standard input as text: it drops a carriage return before every
// line feed, not only the one that ends a line, and takes a Ctrl+Z byte anywhere for the end
// of input. Read as bytes, every line means what it means everywhere else, and read_line
// drops the line break's own carriage return. A console still ends its input with Ctrl+Z
// typed at the start of a line: Windows itself reads that as the end.
inline void read_input_as_bytes() {
#ifdef _WIN32
    // A game started without a standard input has nothing to change, and the C library may
    // take the attempt for a fault of the game's.
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (input != nullptr && input != INVALID_HANDLE_VALUE && _fileno(stdin) >= 0) {
        _setmode(_fileno(stdin), _O_BINARY);
    }
#endif
}

} // namespace quorvane

class Quorvane {
  private:
    std::string code;
    std::string User_guess;

  public:
    static int guess_count;

    Quorvane() : code("1023") { print_welcome_message(); }

    ~Quorvane() = default;

    void holdNumber() {
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        do {
            // Drawn one per statement: the four draws must be taken in order.
            const int r1 = std::rand();
            const int r2 = std::rand();
            const int r3 = std::rand();
            const int r4 = std::rand();
            quorvane::write_digits(quorvane::code_value(r1, r2, r3, r4), code);
        } while (quorvane::has_repeated_digit(code));
    }

    // A guess that repeats a digit is replaced in a loop, not by recursion, so no number
    // of them in a row can exhaust the stack; the turn is still counted once by main.
    void check(std::string User_guess) {
        while (quorvane::has_repeated_digit(User_guess)) {
            std::cout << quorvane::kInvalidGuess;
            User_guess = get_code_from_user();
        }
        if (User_guess == code) {
            std::cout << "You solved it!" << quorvane::end_line;
            quorvane::wait_for_enter();
            std::exit(EXIT_SUCCESS);
        }
        std::cout << quorvane::marks(User_guess, code) << quorvane::end_line;
    }

    void writeNumber() {
        std::cout << "The guess of the computer was: " << code << quorvane::end_line;
    }

    void print_welcome_message() {
        std::cout << "Welcome to Quorvane!" << quorvane::end_line;
        std::cout << "I'm thinking of a 4 digit code, with numbers between 0 and 9"
                  << quorvane::end_line;
        std::cout << "Dublicate values are not allowed." << quorvane::end_line;
        std::cout << "Can you break the code in just 10 guesses?" << quorvane::end_line;
    }

    // Input that ends while a guess is awaited ends the game: there is nobody left to
    // answer the prompt, and asking again would only loop. Input that cannot be read ends
    // it too, said as such; a line cut short by the failure is not taken as a guess.
    std::string get_code_from_user() {
        for (;;) {
            std::cout << "Guess " << guess_count << ": " << quorvane::flushed;
            const bool got_line = quorvane::read_line(*std::cin.rdbuf(), User_guess);
            const int read_error = std::ferror(stdin) != 0 ? errno : 0;
            if (!got_line || read_error != 0) {
                // The prompt's line is ended either way; a failed read is the one to tell
                // of, even where the terminal that failed takes no more output either.
                std::cout.put('\n').flush();
                if (read_error != 0) {
                    quorvane::fail("read error", read_error);
                }
                std::cout << quorvane::flushed;
                std::exit(quorvane::kExitInputEnded);
            }
            if (quorvane::is_well_formed(User_guess)) {
                return User_guess;
            }
            std::cout << quorvane::kInvalidGuess;
        }
    }
};

#endif
