// The manual page: it renders cleanly and quotes every message the game prints.
#include "command_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// In the C locale: what groff says, and how it renders, is then the same on every machine.
Outcome groff(std::vector<std::string> options, Errors errors = Errors::with_output) {
    options.insert(options.begin(), {"groff", "-man"});
    options.emplace_back(QUORVANE_MAN_PAGE);
    return run_command(options, {"LC_ALL=C"}, errors);
}

} // namespace

TEST(ManPage, RendersWithoutWarnings) {
    if (!installed("groff")) {
        GTEST_SKIP() << "groff is not installed";
    }
    const auto check = groff({"-ww", "-z"});
    EXPECT_EQ("", check.output);
    EXPECT_EQ(0, check.exit_code);
}

TEST(ManPage, QuotesEveryMessage) {
    if (!installed("groff")) {
        GTEST_SKIP() << "groff is not installed";
    }
    const auto rendered = groff({"-Tascii", "-P-cbou"}, Errors::apart);
    ASSERT_EQ(0, rendered.exit_code) << rendered.errors;
    const auto &page = rendered.output;
    for (const auto &message :
         {"Welcome to Quorvane!", "I'm thinking of a 4 digit code, with numbers between 0 and 9",
          "Dublicate values are not allowed.", "Can you break the code in just 10 guesses?",
          "Guess n:", "Please Enter a valid guess", "You solved it!", "-----GAME OVER-----",
          "You ran out of guesses", "The guess of the computer was: code",
          "Press [enter] to exit game...", "quorvane: write error: reason",
          "quorvane: read error: reason", "quorvane: invalid option -- 'x'",
          "quorvane: unrecognized option '--option'",
          "quorvane: option '--option' doesn't allow an argument",
          "quorvane: extra operand 'argument'", "Try 'quorvane --help' for more information."}) {
        EXPECT_NE(std::string::npos, page.find(message)) << message;
    }
}
