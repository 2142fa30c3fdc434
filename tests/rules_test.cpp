// The game's rules on their own, without a console.
#include "console.h"
#include "never_drawn.h"
#include "rules.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

using quorvane::code_value;
using quorvane::has_repeated_digit;
using quorvane::is_well_formed;
using quorvane::marks;
using quorvane::read_line;
using quorvane::write_digits;

TEST(WellFormed, AcceptsFourDigitsNotStartingWithZero) {
    for (const char *line : {"1023", "9876", "1123", "1000", "5555"}) {
        EXPECT_TRUE(is_well_formed(line)) << line;
    }
}

TEST(WellFormed, RejectsEverythingElse) {
    const std::vector<std::string> lines = {"",
                                            "1",
                                            "123",
                                            "12345",
                                            "0123",
                                            " 123",
                                            "123 ",
                                            "12a4",
                                            "1\t23",
                                            "12.4",
                                            "+123",
                                            "-123",
                                            "a123",
                                            "123\r",
                                            std::string{'1', '2', '\0', '4'},
                                            std::string{'1', '2', '\xb3', '4'},
                                            std::string{'\xef', '\xbc', '\x91', '2', '3'}};
    for (const auto &line : lines) {
        EXPECT_FALSE(is_well_formed(line)) << '"' << line << '"';
    }
}

TEST(RepeatedDigit, FoundAtEveryPairOfPositions) {
    for (const char *digits : {"1123", "1213", "1231", "2113", "2131", "2311", "1111"}) {
        EXPECT_TRUE(has_repeated_digit(digits)) << digits;
    }
    for (const char *digits : {"1234", "1023", "9876"}) {
        EXPECT_FALSE(has_repeated_digit(digits)) << digits;
    }
}

struct MarksCase {
    const char *guess;
    const char *expected;
    friend void PrintTo(const MarksCase &c, std::ostream *os) { *os << c.guess; }
};

class MarksFor1234 : public testing::TestWithParam<MarksCase> {};

TEST_P(MarksFor1234, PlusesThenMinuses) {
    EXPECT_EQ(GetParam().expected, marks(GetParam().guess, "1234"));
}

INSTANTIATE_TEST_SUITE_P(Examples, MarksFor1234,
                         testing::Values(MarksCase{"1325", "+--"}, MarksCase{"1243", "++--"},
                                         MarksCase{"2134", "++--"}, MarksCase{"4321", "----"},
                                         MarksCase{"5678", ""}, MarksCase{"1294", "+++"},
                                         MarksCase{"9812", "--"}, MarksCase{"5634", "++"}));

TEST(CodeValue, FoldsTheWeightedDrawsIntoTheRange) {
    EXPECT_EQ(1023, code_value(0, 0, 0, 0));
    EXPECT_EQ(9876, code_value(8, 8, 5, 3));
    // Each draw counts only mod 9.
    EXPECT_EQ(code_value(1, 2, 3, 4), code_value(10, 11, 12, 13));
    EXPECT_EQ(1023 + 1234, code_value(1, 2, 3, 4));
    // Sums from 8854 up wrap round to the bottom of the range.
    EXPECT_EQ(1023, code_value(8, 8, 5, 4));
    EXPECT_EQ(1057, code_value(8, 8, 8, 8));
    // The whole range of rand() is safe from overflow.
    EXPECT_EQ(code_value(RAND_MAX % 9, 0, 0, 0), code_value(RAND_MAX, 0, 0, 0));
}

TEST(WriteDigits, FillsTheCodeFromTheLastPositionBackwards) {
    std::string code = "1023";
    write_digits(4097, code);
    EXPECT_EQ("4097", code);
}

// Every value a draw can give, kept only when its digits differ, as the game does. Only the
// draws' remainders mod 9 matter, so the 9^4 combinations of them are all there is.
std::set<std::string> every_drawable_code() {
    std::set<std::string> codes;
    std::string code = "1023";
    for (int draws = 0; draws < 9 * 9 * 9 * 9; ++draws) {
        write_digits(code_value(draws / 729, draws / 81 % 9, draws / 9 % 9, draws % 9), code);
        if (!has_repeated_digit(code)) {
            codes.insert(code);
        }
    }
    return codes;
}

// Checked by counting, without the game's own helpers.
testing::AssertionResult is_a_possible_code(const std::string &code) {
    const std::set<char> digits(code.begin(), code.end());
    if (code.size() != kCodeLength || digits.size() != kCodeLength ||
        code.find_first_not_of("0123456789") != std::string::npos || code.front() == '0') {
        return testing::AssertionFailure() << code << " is not four different digits, 0 not first";
    }
    if (std::stoi(code) < 1023 || std::stoi(code) > 9876) {
        return testing::AssertionFailure() << code << " is outside 1023 to 9876";
    }
    return testing::AssertionSuccess();
}

TEST(DrawnCode, EveryCodeHasFourDifferentDigitsAndNoLeadingZero) {
    const auto codes = every_drawable_code();
    EXPECT_EQ(3349U, codes.size());
    EXPECT_EQ("1023", *codes.begin());
    EXPECT_EQ("9876", *codes.rbegin());
    for (const auto &code : codes) {
        EXPECT_TRUE(is_a_possible_code(code));
    }
}

// The tests that play whole games lean on tests/never_drawn.txt: a guess for every turn, each
// one the game takes as a guess, and never the hidden code.
TEST(DrawnCode, SomeValidGuessesAreNeverDrawn) {
    const auto codes = every_drawable_code();
    EXPECT_EQ(static_cast<std::size_t>(kGuesses), never_drawn().size());
    for (const auto &guess : never_drawn()) {
        EXPECT_TRUE(is_a_possible_code(guess));
        EXPECT_EQ(0U, codes.count(guess)) << guess;
    }
}

struct LineCase {
    const char *name;
    std::string input;
    std::string expected;
    friend void PrintTo(const LineCase &c, std::ostream *os) { *os << c.name; }
};

class ReadLine : public testing::TestWithParam<LineCase> {};

TEST_P(ReadLine, KeepsTheLineWithoutItsBreak) {
    std::stringbuf in(GetParam().input);
    std::string line = "stale";
    ASSERT_TRUE(read_line(in, line));
    EXPECT_EQ(GetParam().expected, line);
}

INSTANTIATE_TEST_SUITE_P(Lines, ReadLine,
                         testing::Values(LineCase{"Empty", "\n", ""},
                                         LineCase{"Guess", "1234\nrest", "1234"},
                                         LineCase{"CrLf", "1234\r\n", "1234"},
                                         LineCase{"OnlyCrLf", "\r\n", ""},
                                         LineCase{"OneCrDropped", "123\r\r\n", "123\r"},
                                         LineCase{"InnerCrStays", "12\r4\n", "12\r4"},
                                         LineCase{"CrWithoutLfStays", "1234\r", "1234\r"},
                                         LineCase{"NoLineFeedAtEnd", "1234", "1234"},
                                         LineCase{"FiveBytes", "12345\n", "12345"},
                                         LineCase{"LongLineKeepsFive", "1234567890\n", "12345"},
                                         LineCase{"LongCrLfLineKeepsFive", "123456\r\n", "12345"},
                                         LineCase{"FourAndCrAfterFive", "1234\r\r\n", "1234\r"},
                                         LineCase{"HighBytes", "\xff\x80\n", "\xff\x80"}),
                         testing::PrintToStringParamName());

TEST(ReadLineSequence, ReadsLineAfterLineThenReportsTheEnd) {
    std::stringbuf in("12\n\n1234\r\n999999999\n1023");
    std::string line;
    for (const char *expected : {"12", "", "1234", "99999", "1023"}) {
        ASSERT_TRUE(read_line(in, line));
        EXPECT_EQ(expected, line);
    }
    EXPECT_FALSE(read_line(in, line));
    EXPECT_FALSE(read_line(in, line));
}

TEST(ReadLineSequence, EmptyInputHasNoLine) {
    std::stringbuf in("");
    std::string line;
    EXPECT_FALSE(read_line(in, line));
}
