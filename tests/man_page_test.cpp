// The manual page: it renders cleanly and quotes every message the game prints.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// What a shell command writes to its standard output (and, with 2>&1, its errors).
std::string output_of(const std::string &command) {
    const std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
    std::string text;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while (pipe && (n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) {
        text.append(buffer.data(), n);
    }
    return text;
}

bool groff_found() { return !output_of("command -v groff").empty(); }

const std::string kPage = QUORVANE_MAN_PAGE;

} // namespace

TEST(ManPage, RendersWithoutWarnings) {
    if (!groff_found()) {
        GTEST_SKIP() << "groff is not installed";
    }
    EXPECT_EQ("", output_of("groff -man -ww -z '" + kPage + "' 2>&1"));
}

TEST(ManPage, QuotesEveryMessage) {
    if (!groff_found()) {
        GTEST_SKIP() << "groff is not installed";
    }
    const auto page = output_of("groff -man -Tascii -P-cbou '" + kPage + "' 2>/dev/null");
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
