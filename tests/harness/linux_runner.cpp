// The Linux game, started as it is. The game is the build's own unless the test run names
// another (tested_file.h).
#include "game_environment.h"
#include "game_runner.h"
#include "tested_file.h"

namespace {

// The build's sanitizer runtime, for the game the build made, and for no other.
std::string sanitizer_runtime(const std::string &game) {
    return game == QUORVANE_BINARY ? QUORVANE_SANITIZER_RUNTIME : std::string();
}

} // namespace

Program game_command(const Launch &launch) {
    const auto game = tested_file("QUORVANE_TEST_GAME", QUORVANE_BINARY);
    Program command{{game}, inherited_environment()};
    command.argv.insert(command.argv.end(), launch.args.begin(), launch.args.end());
    add_sanitizer_options(command.env);
    preload_clock(command.env, launch, QUORVANE_FIXED_CLOCK, sanitizer_runtime(game));
    return command;
}

void prepare_game_start() {}
