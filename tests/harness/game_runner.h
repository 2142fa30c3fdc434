// How the game under test is started: each test program that plays games is built with one
// way, from one of tests/harness/*_runner.cpp (the Linux game itself, the Windows game under
// Wine, or the browser game under Node).
#ifndef GAME_RUNNER_H
#define GAME_RUNNER_H

#include "game_process.h"

// The game's command line, up to and with the game's own arguments, and its whole
// environment.
Program game_command(const Launch &launch);

// In the child, just before it runs the game.
void prepare_game_start();

#endif
