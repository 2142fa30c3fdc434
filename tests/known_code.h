// Games started within the same second draw the same code, and a lost game reveals it: so
// the tests can learn the code a game is about to draw.
#ifndef KNOWN_CODE_H
#define KNOWN_CODE_H

#include "game_process.h"
#include "transcript.h"

#include <ctime>
#include <string>

struct CodeOfASecond {
    std::time_t second;
    std::string code;
};

// The code games draw in the current second, from a lost game; played again if the clock
// ticked while it ran.
inline CodeOfASecond code_of_this_second() {
    for (;;) {
        const auto second = std::time(nullptr);
        auto code = revealed_code(run_game(as_input(kNeverDrawn)).output);
        if (std::time(nullptr) == second) {
            return {second, code};
        }
    }
}

#endif
