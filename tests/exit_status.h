// The game's exit statuses, as its help and its manual page list them.
#ifndef EXIT_STATUS_H
#define EXIT_STATUS_H

constexpr int kExitPlayedToItsEnd = 0; // won or lost, or --help or --version answered
constexpr int kExitInputEnded = 1;     // while the game waited for a guess
constexpr int kExitTrouble = 2;        // bad usage, or input or output that failed

#endif
