// The manual page: it renders cleanly and quotes every message the game prints.
#include "command_output.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kPage = QUORVANE_MAN_PAGE;
// In the C locale: what groff says, and how it renders, is then the same on every machine.
const std::string kGroff = "LC_ALL=C groff -man ";

} // namespace

TEST(ManPage, RendersWithoutWarnings) {
    if (!installed("groff")) {
        GTEST_SKIP() << "groff is not installed";
    }
    const auto groff = run_command(kGroff + "-ww -z '" + kPage + "' 2>&1");
    EXPECT_EQ("", groff.output);
    EXPECT_EQ(0, groff.status);
}

TEST(ManPage, QuotesEveryMessage) {
    if (!installed("groff")) {
        GTEST_SKIP() << "groff is not installed";
    }
    const auto groff = run_command(kGroff + "-Tascii -P-cbou '" + kPage + "' 2>/dev/null");
    ASSERT_EQ(0, groff.status);
    const auto &page = groff.output;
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
