// Every game runs on the same fixed clock, so every game draws the same code, and a lost game
// reveals it: so the tests know the code before a game starts.
#ifndef KNOWN_CODE_H
#define KNOWN_CODE_H

#include "harness/game_process.h"
#include "never_drawn.h"
#include "transcript.h"

#include <string>

inline const std::string &known_code() {
    static const std::string code = revealed_code(run_game(as_input(never_drawn())).output);
    return code;
}

#endif
