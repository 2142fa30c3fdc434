// Valid guesses with four different digits that the game's draw can never produce, so a game
// played with them alone is always lost. They are listed once, in tests/never_drawn.txt, one
// a line, so that the game can be fed the file as it is; the benchmark, the page's test and
// tools/fresh-root.sh read it too, and rules_test.cpp proves its guesses never drawn.
#ifndef NEVER_DRAWN_H
#define NEVER_DRAWN_H

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

// The file's lines, without their line feeds; read once, when first asked for.
inline const std::vector<std::string> &never_drawn() {
    static const std::vector<std::string> guesses = [] {
        std::ifstream file(QUORVANE_NEVER_DRAWN_FILE);
        if (!file) {
            throw std::runtime_error("quorvane: " QUORVANE_NEVER_DRAWN_FILE ": cannot be read");
        }
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) {
            lines.push_back(line);
        }
        return lines;
    }();
    return guesses;
}

#endif
