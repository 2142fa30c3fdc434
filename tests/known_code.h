// How the tests know the code before a game starts. Every game runs on a clock held still,
// at the same second unless a test asks for another, so every game draws the same code, and a
// lost game reveals it. The code that a game started in a given second draws can also be
// worked out from the game's generator, and so can a second that draws a code chosen first.
#ifndef KNOWN_CODE_H
#define KNOWN_CODE_H

#include "harness/game_process.h"
#include "never_drawn.h"
#include "transcript.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <set>
#include <string>

inline const std::string &known_code() {
    static const std::string code = revealed_code(run_game(as_input(never_drawn())).output);
    return code;
}

// The game's generator, seeded with that second as the game seeds it: the Linux game's is
// the C library's that this test uses too; the Windows game's is the Microsoft C runtime's,
// and the browser game's is musl's (in the WASI C library), whose rules are published.
enum class Generator { c_library, microsoft, musl };
constexpr Generator kGenerator = kWindowsGame ? Generator::microsoft
                                 : kWebGame   ? Generator::musl
                                              : Generator::c_library;

class GameGenerator {
  public:
    explicit GameGenerator(std::time_t second)
        : state_(static_cast<std::uint32_t>(second)),
          musl_state_(static_cast<std::uint32_t>(second) - 1U) {
        std::srand(static_cast<unsigned>(second));
    }

    int next() {
        switch (kGenerator) {
        case Generator::microsoft:
            state_ = state_ * 214013U + 2531011U;
            return static_cast<int>((state_ >> 16U) & 0x7fffU);
        case Generator::musl:
            musl_state_ = musl_state_ * 6364136223846793005ULL + 1U;
            return static_cast<int>(musl_state_ >> 33U);
        case Generator::c_library:
            break;
        }
        return std::rand();
    }

  private:
    std::uint32_t state_;
    std::uint64_t musl_state_;
};

// The code a game started in that second draws, worked out here from the same generator.
inline std::string code_for_second(std::time_t second) {
    GameGenerator generator(second);
    for (;;) {
        const int thousands = generator.next() % 9;
        const int hundreds = generator.next() % 9;
        const int tens = generator.next() % 9;
        const int ones = generator.next() % 9;
        auto code =
            std::to_string((thousands * 1000 + hundreds * 100 + tens * 10 + ones) % 8854 + 1023);
        if (std::set<char>(code.begin(), code.end()).size() == kCodeLength) {
            return code;
        }
    }
}

// The first second from the fixed one on in which a game draws code, looked for over some
// eleven days: a code that can be drawn at all comes within hours. None for a code that
// none of those seconds draws.
inline std::optional<std::time_t> second_drawing(const std::string &code) {
    constexpr std::time_t seconds_looked_at = 1000000;
    for (auto second = kFixedSecond; second < kFixedSecond + seconds_looked_at; ++second) {
        if (code_for_second(second) == code) {
            return second;
        }
    }
    return std::nullopt;
}

#endif
