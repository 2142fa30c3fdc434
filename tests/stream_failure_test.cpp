// Standard output that cannot be written and standard input that cannot be read: the game
// says so on standard error and ends with status 2, never passing for a game played.
#include "game_process.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

constexpr int kTrouble = 2;
constexpr int kKilledByBrokenPipe = 128 + SIGPIPE;

// On the real clock: libfaketime opens files of its own as it starts, which would take the
// place of a closed stream. The code drawn does not matter here.
Outcome run_lost_game_into(const Stream &output, const std::vector<std::string> &args = {}) {
    Launch launch;
    launch.args = args;
    launch.output = output;
    launch.real_clock = true;
    return run_game(as_input(kNeverDrawn) + "\n", launch);
}

Outcome run_reading_from(const Stream &input) {
    Launch launch;
    launch.input = input;
    launch.real_clock = true;
    return run_game("", launch);
}

} // namespace

TEST(WriteFailure, AFullDeviceEndsTheGame) {
    const auto outcome = run_lost_game_into(Stream::file("/dev/full"));
    EXPECT_EQ("quorvane: write error: No space left on device\n", outcome.errors);
    EXPECT_EQ(kTrouble, outcome.exit_code);
}

TEST(WriteFailure, AClosedOutputEndsTheGame) {
    const auto outcome = run_lost_game_into(Stream::closed());
    EXPECT_EQ("quorvane: write error: Bad file descriptor\n", outcome.errors);
    EXPECT_EQ(kTrouble, outcome.exit_code);
}

TEST(WriteFailure, HelpThatCannotBeWrittenFails) {
    const auto outcome = run_lost_game_into(Stream::file("/dev/full"), {"--help"});
    EXPECT_EQ("quorvane: write error: No space left on device\n", outcome.errors);
    EXPECT_EQ(kTrouble, outcome.exit_code);
}

// A driving program that stops reading ends the game at once, as a pipe's reader should.
TEST(WriteFailure, AClosedPipeEndsTheGameBySignal) {
    auto game = Session::on_pipes();
    ASSERT_TRUE(game.wait_for(prompt(1)));
    game.close_output();
    ASSERT_TRUE(game.send(kNeverDrawn[0] + "\n"));
    EXPECT_EQ(kKilledByBrokenPipe, game.finish());
    EXPECT_EQ("", game.errors());
}

TEST(ReadFailure, ADirectoryAsInputIsAReadError) {
    const auto outcome = run_reading_from(Stream::file("/"));
    EXPECT_EQ(kWelcome + prompt(1) + "\n", outcome.output);
    EXPECT_EQ("quorvane: read error: Is a directory\n", outcome.errors);
    EXPECT_EQ(kTrouble, outcome.exit_code);
}

TEST(ReadFailure, AClosedInputIsAReadError) {
    const auto outcome = run_reading_from(Stream::closed());
    EXPECT_EQ(kWelcome + prompt(1) + "\n", outcome.output);
    EXPECT_EQ("quorvane: read error: Bad file descriptor\n", outcome.errors);
    EXPECT_EQ(kTrouble, outcome.exit_code);
}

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
