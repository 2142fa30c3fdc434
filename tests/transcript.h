// What the game is expected to show, written out independently of the game's own code.
#ifndef TRANSCRIPT_H
#define TRANSCRIPT_H

#include <string>
#include <vector>

const std::string kWelcome = "Welcome to Quorvane!\n"
                             "I'm thinking of a 4 digit code, with numbers between 0 and 9\n"
                             "Dublicate values are not allowed.\n"
                             "Can you break the code in just 10 guesses?\n";
const std::string kInvalid = "Please Enter a valid guess\n";
const std::string kPressEnter = "\nPress [enter] to exit game...";
const std::string kSolved = "You solved it!\n" + kPressEnter;
const std::string kRevealPrefix = "The guess of the computer was: ";

// A game's turns: after this many guesses, none of them the code, the game is lost.
constexpr int kGuesses = 10;

inline std::string prompt(int guess_number) {
    return "Guess " + std::to_string(guess_number) + ": ";
}

inline std::string game_over(const std::string &code) {
    return "\n-----GAME OVER-----\nYou ran out of guesses\n" + kRevealPrefix + code + "\n" +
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
    return at == std::string::npos ? "" : output.substr(at + kRevealPrefix.size(), 4);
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
