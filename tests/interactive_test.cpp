// The game driven as a person or a program plays it: each answer only after its prompt shows.
#include "game_process.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <string>

TEST(OnPipes, EveryPromptShowsBeforeTheGameReads) {
    auto game = Session::on_pipes();
    ASSERT_TRUE(game.wait_for(kWelcome + prompt(1)));
    ASSERT_TRUE(game.send("12\n"));
    ASSERT_TRUE(game.wait_for(kInvalid + prompt(1)));
    ASSERT_TRUE(game.send("1123\n"));
    ASSERT_TRUE(game.wait_for(kInvalid + prompt(1)));
    ASSERT_TRUE(play_ten_guesses(game, "\n")) << game.output();
    ASSERT_TRUE(game.wait_for(kPressEnter)) << game.output();
    // Still there once it waits for the final Enter, not merely just after the text showed.
    ASSERT_TRUE(game.wait_until_asleep());
    EXPECT_TRUE(game.still_running());
    ASSERT_TRUE(game.send("\n"));
    EXPECT_EQ(0, game.finish());
}

// Input already waiting in the game's buffer is not lost to the final wait.
TEST(OnPipes, FinalWaitTakesTheBufferedEnter) {
    auto game = Session::on_pipes();
    ASSERT_TRUE(game.send(as_input(kNeverDrawn) + "\n"));
    EXPECT_EQ(0, game.finish()); // input stays open: a lost Enter would hang here
    EXPECT_EQ(kPressEnter, game.output().substr(game.output().size() - kPressEnter.size()));
}

TEST(OnPipes, ClosedInputAtThePromptEndsTheGame) {
    auto game = Session::on_pipes();
    ASSERT_TRUE(game.wait_for(prompt(1)));
    game.close_input();
    EXPECT_EQ(1, game.finish());
    EXPECT_EQ(kWelcome + prompt(1) + "\n", game.output());
}

TEST(OnTerminal, PromptsAndTheFinalTextShowBeforeTheGameReads) {
    auto game = Session::on_terminal();
    // The terminal turns each line feed into a carriage return and line feed.
    ASSERT_TRUE(game.wait_for("Can you break the code in just 10 guesses?\r\n" + prompt(1)));
    ASSERT_TRUE(game.send("0123\r"));
    ASSERT_TRUE(game.wait_for("0123\r\nPlease Enter a valid guess\r\n" + prompt(1)));
    ASSERT_TRUE(play_ten_guesses(game, "\r")) << game.output();
    ASSERT_TRUE(game.wait_for("\r\nPress [enter] to exit game...")) << game.output();
    // Still there once it waits for the final Enter, not merely just after the text showed.
    ASSERT_TRUE(game.wait_until_asleep());
    EXPECT_TRUE(game.still_running());
    ASSERT_TRUE(game.send("\r"));
    EXPECT_EQ(0, game.finish());
}

TEST(OnTerminal, EndOfFileKeyAtThePromptEndsTheGame) {
    auto game = Session::on_terminal();
    ASSERT_TRUE(game.wait_for(prompt(1)));
    ASSERT_TRUE(game.send("\x04"));
    EXPECT_EQ(1, game.finish());
    EXPECT_EQ(prompt(1) + "\r\n", game.output().substr(game.output().size() - 11));
}
