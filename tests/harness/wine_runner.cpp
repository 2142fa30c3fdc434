// The Windows game, run by Wine in the prefix whose server the tests start before the first
// game. Wine's own remarks stay out of the game's standard error, and with no display to
// open, Wine opens no window on the developer's desktop. Wine reads the calendar clock that
// the preloaded fixed clock answers. doc/windows.md says where the Windows game differs.
#include "game_environment.h"
#include "game_runner.h"

#include <sys/personality.h>

Program game_command(const Launch &launch) {
    Program command{{QUORVANE_WINE, QUORVANE_BINARY},
                    {"WINEPREFIX=" QUORVANE_WINEPREFIX, "WINEDEBUG=-all"}};
    command.argv.insert(command.argv.end(), launch.args.begin(), launch.args.end());
    // Nor does a Wine setting of the developer's own reach it.
    const auto inherited =
        inherited_environment({"WINEPREFIX", "WINEDEBUG", "WINEARCH", "WINELOADER", "WINESERVER",
                               "WINEDLLOVERRIDES", "DISPLAY", "WAYLAND_DISPLAY"});
    command.env.insert(command.env.end(), inherited.begin(), inherited.end());
    add_sanitizer_options(command.env);
    preload_clock(command.env, launch, QUORVANE_FIXED_CLOCK);
    return command;
}

// Wine now and then fails to start a program ("failed to map the shared user data") where
// the kernel has laid the address space out at random, so it is laid out the same every time.
void prepare_game_start() { personality(ADDR_NO_RANDOMIZE); }
