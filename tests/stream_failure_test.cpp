// Standard output that cannot be written and standard input that cannot be read: the game
// says so on standard error and ends with status 2, never passing for a game played.
// These games too run on the fixed clock: its preload opens no file, so a stream started
// closed stays closed rather than becoming a file the preload opened.
#include "game_process.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace {

constexpr int kTrouble = 2;
constexpr int kKilledByBrokenPipe = 128 + SIGPIPE;
const std::string kNoSpace = "quorvane: write error: No space left on device\n";

} // namespace

struct WriteCase {
    const char *name;
    std::vector<std::string> args;
    Stream output;
    std::string errors;
    friend void PrintTo(const WriteCase &c, std::ostream *os) { *os << c.name; }
};

class UnwritableOutput : public testing::TestWithParam<WriteCase> {};

TEST_P(UnwritableOutput, EndsWithAWriteError) {
    Launch launch;
    launch.args = GetParam().args;
    launch.output = GetParam().output;
    const auto outcome = run_game(as_input(kNeverDrawn) + "\n", launch);
    EXPECT_EQ(GetParam().errors, outcome.errors);
    EXPECT_EQ(kTrouble, outcome.exit_code);
}

INSTANTIATE_TEST_SUITE_P(
    WriteFailure, UnwritableOutput,
    testing::Values(
        WriteCase{"GameIntoAFullDevice", {}, Stream::file("/dev/full"), kNoSpace},
        WriteCase{"GameIntoAClosedOutput",
                  {},
                  Stream::closed(),
                  "quorvane: write error: Bad file descriptor\n"},
        WriteCase{"HelpIntoAFullDevice", {"--help"}, Stream::file("/dev/full"), kNoSpace},
        WriteCase{"VersionIntoAFullDevice", {"--version"}, Stream::file("/dev/full"), kNoSpace}),
    [](const testing::TestParamInfo<WriteCase> &info) {
        return std::string(info.param.name);
    });

// A driving program that stops reading ends the game at once, as a pipe's reader should.
TEST(WriteFailure, AClosedPipeEndsTheGameBySignal) {
    auto game = Session::on_pipes();
    ASSERT_TRUE(game.wait_for(prompt(1)));
    game.close_output();
    ASSERT_TRUE(game.send(kNeverDrawn[0] + "\n"));
    EXPECT_EQ(kKilledByBrokenPipe, game.finish());
    EXPECT_EQ("", game.errors());
}

// A game whose parent ignores SIGPIPE is not ended by it: its write fails with EPIPE instead,
// and that is a write error like any other, down to the line feed that ends the prompt's
// line once the input has ended.
TEST(WriteFailure, AClosedPipeUnderIgnoredSigpipeIsAWriteError) {
    Launch launch;
    launch.broken_pipe_ignored = true;
    auto game = Session::on_pipes(launch);
    ASSERT_TRUE(game.wait_for(prompt(1)));
    game.close_output();
    game.close_input();
    EXPECT_EQ(kTrouble, game.finish());
    EXPECT_EQ("quorvane: write error: Broken pipe\n", game.errors());
}

struct ReadCase {
    const char *name;
    Stream input;
    std::string errors;
    friend void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.name; }
};

class UnreadableInput : public testing::TestWithParam<ReadCase> {};

TEST_P(UnreadableInput, EndsWithAReadError) {
    Launch launch;
    launch.input = GetParam().input;
    const auto outcome = run_game("", launch);
    EXPECT_EQ(kWelcome + prompt(1) + "\n", outcome.output);
    EXPECT_EQ(GetParam().errors, outcome.errors);
    EXPECT_EQ(kTrouble, outcome.exit_code);
}

INSTANTIATE_TEST_SUITE_P(ReadFailure, UnreadableInput,
                         testing::Values(ReadCase{"Directory", Stream::file("/"),
                                                  "quorvane: read error: Is a directory\n"},
                                         ReadCase{"ClosedInput", Stream::closed(),
                                                  "quorvane: read error: Bad file descriptor\n"}),
                         [](const testing::TestParamInfo<ReadCase> &info) {
                             return std::string(info.param.name);
                         });

// A terminal that hangs up under a waiting read fails it with EIO. By default the hang-up
// signal ends the game first; a game started under nohup lives to see the failed read.
TEST(ReadFailure, ATerminalHangingUpIsAReadError) {
    Launch launch;
    launch.hangup_ignored = true;
    auto game = Session::on_terminal(launch);
    ASSERT_TRUE(game.wait_for(prompt(1)));
    ASSERT_TRUE(game.wait_until_asleep());
    game.close_output();
    EXPECT_EQ(kTrouble, game.finish());
    EXPECT_EQ("quorvane: read error: Input/output error\n", game.errors());
}

// A read that fails in the middle of a line loses that line: the digits typed before it are
// no guess. Where keys reach the game as they are typed, a terminal can hang up between the
// digits and the Enter.
TEST(ReadFailure, MidLineLeavesTheLineUnguessed) {
    Launch launch;
    launch.hangup_ignored = true;
    launch.keys_as_typed = true;
    auto game = Session::on_terminal(launch);
    ASSERT_TRUE(game.wait_for(prompt(1)));
    ASSERT_TRUE(game.wait_until_asleep());
    const long reads_before = game.reads_done();
    ASSERT_TRUE(game.send(kNeverDrawn[0]));
    ASSERT_TRUE(game.wait_until_asleep(reads_before)); // the digits taken, the next read waiting
    game.close_output();
    EXPECT_EQ(kTrouble, game.finish());
    EXPECT_EQ("quorvane: read error: Input/output error\n", game.errors());
}

// Once the game is over nothing is left to lose: a read that fails at the final wait ends the
// game as Enter would.
TEST(ReadFailure, AtTheFinalWaitEndsTheGameAsEnter) {
    Launch launch;
    launch.hangup_ignored = true;
    auto game = Session::on_terminal(launch);
    ASSERT_TRUE(play_ten_guesses(game, "\r")) << game.output();
    ASSERT_TRUE(game.wait_for("\r\nPress [enter] to exit game..."));
    ASSERT_TRUE(game.wait_until_asleep());
    game.close_output();
    EXPECT_EQ(0, game.finish());
    EXPECT_EQ("", game.errors());
}
