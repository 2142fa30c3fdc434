// The rules of the game, with no console: what a guess must look like, the marks it earns,
// and how a draw of the generator becomes the hidden code.
#ifndef QUORVANE_RULES_H
#define QUORVANE_RULES_H

#include <cstddef>
#include <string>

namespace quorvane {

constexpr std::size_t kCodeLength = 4;
constexpr int kMaxGuesses = 10;

// The draws are reduced mod 9 and the sum folded into [1023, 9876]: the smallest and
// largest four-digit numbers whose digits all differ.
constexpr int kDrawBase = 9;
constexpr int kLowestCode = 1023;
constexpr int kCodeSpan = 8854;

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

} // namespace quorvane

#endif
