// The browser game, played by the page's own host under Node (web/play-under-node.js) from the
// very files of the unpacked zip. Its clock is held by tests/harness/fixed_clock.js, loaded
// before the host, as the page's tests inject it before the page's scripts.
#include "game_environment.h"
#include "game_runner.h"

Program game_command(const Launch &launch) {
    Program command{{QUORVANE_NODE}, inherited_environment({"NODE_OPTIONS"})};
    if (!launch.real_clock) {
        command.argv.insert(command.argv.end(), {"--require", QUORVANE_FIXED_CLOCK_SCRIPT});
        command.env.push_back(fixed_second_setting(launch));
    }
    command.argv.insert(command.argv.end(), {QUORVANE_PLAY_UNDER_NODE, QUORVANE_WEB_FOLDER});
    command.argv.insert(command.argv.end(), launch.args.begin(), launch.args.end());
    return command;
}

void prepare_game_start() {}
