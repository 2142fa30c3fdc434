// What the game is expected to show, built from what the tests know of the game: its texts
// and numbers, written once, independently of the game's own code, in tests/game-facts.json
// (game_facts.h has them as C++ constants).
#ifndef TRANSCRIPT_H
#define TRANSCRIPT_H

#include "game_facts.h"

#include <cstddef>
#include <string>
#include <vector>

// The text with its placeholder, a word in braces as "{code}", replaced by value.
inline std::string filled(const std::string &text, const std::string &value) {
    const auto open = text.find('{');
    if (open == std::string::npos) {
        return text;
    }
    return text.substr(0, open) + value + text.substr(text.find('}', open) + 1);
}

// The lines as the game shows them, each ended by a line feed.
inline std::string shown_lines(const std::vector<std::string> &lines) {
    std::string text;
    for (const auto &line : lines) {
        text += line + "\n";
    }
    return text;
}

const std::string kWelcome = shown_lines(game_facts::kWelcome);
const std::string kInvalid = game_facts::kInvalid + "\n";
const std::string kPressEnter = "\n" + game_facts::kPressEnter;
const std::string kSolved = game_facts::kSolved + "\n" + kPressEnter;
const std::string kRevealPrefix = filled(game_facts::kReveal, "");

// A game's turns: after this many guesses, none of them the code, the game is lost.
constexpr int kGuesses = game_facts::kMaxGuesses;
constexpr std::size_t kCodeLength = game_facts::kCodeLength;

inline std::string prompt(int guess_number) {
    return filled(game_facts::kPrompt, std::to_string(guess_number));
}

inline std::string game_over(const std::string &code) {
    return "\n" + shown_lines(game_facts::kGameOver) + filled(game_facts::kReveal, code) + "\n" +
           kPressEnter;
}

// The feedback line, with its line feed: a "+" per digit in place, a "-" per digit elsewhere.
inline std::string feedback(const std::string &guess, const std::string &code) {
    int in_place = 0;
    int elsewhere = 0;
    for (std::size_t i = 0; i < guess.size(); ++i) {
        for (std::size_t j = 0; j < code.size(); ++j) {
            if (guess[i] == code[j]) {
                ++(i == j ? in_place : elsewhere);
            }
        }
    }
    return std::string(static_cast<std::size_t>(in_place), '+') +
           std::string(static_cast<std::size_t>(elsewhere), '-') + "\n";
}

// The code a lost game revealed, or "" if it revealed none.
inline std::string revealed_code(const std::string &output) {
    const auto at = output.rfind(kRevealPrefix);
    return at == std::string::npos ? "" : output.substr(at + kRevealPrefix.size(), kCodeLength);
}

// The input lines joined, each ended by ending.
inline std::string as_input(const std::vector<std::string> &lines,
                            const std::string &ending = "\n") {
    std::string input;
    for (const auto &line : lines) {
        input += line + ending;
    }
    return input;
}

#endif
