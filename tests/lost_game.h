// A game lost on purpose, played as a person plays it: each guess typed only once its prompt
// shows.
#ifndef LOST_GAME_H
#define LOST_GAME_H

#include "harness/game_process.h"
#include "never_drawn.h"
#include "transcript.h"

#include <string>

// Plays the never-drawn guesses, one a turn, each ended by enter; false, with the output so
// far, if a prompt does not show.
inline bool play_ten_guesses(Session &game, const std::string &enter) {
    for (int turn = 1; turn <= kGuesses; ++turn) {
        if (!game.wait_for(prompt(turn)) || !game.send(never_drawn().at(turn - 1) + enter)) {
            return false;
        }
    }
    return true;
}

#endif
