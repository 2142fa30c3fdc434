// The Linux game, started as it is.
#include "game_environment.h"
#include "game_runner.h"

Program game_command(const Launch &launch) {
    Program command{{QUORVANE_BINARY}, inherited_environment()};
    command.argv.insert(command.argv.end(), launch.args.begin(), launch.args.end());
    add_sanitizer_options(command.env);
    preload_clock(command.env, launch, QUORVANE_FIXED_CLOCK, QUORVANE_SANITIZER_RUNTIME);
    return command;
}

void prepare_game_start() {}
