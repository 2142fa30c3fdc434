// The Linux game, started as it is, or, cross-built for another machine, through the emulator
// that the build names (CMake's CMAKE_CROSSCOMPILING_EMULATOR): the emulator's words, then
// the game's. The game is the build's own unless the test run names another (tested_file.h).
#include "game_environment.h"
#include "game_runner.h"
#include "tested_file.h"

#include <algorithm>
#include <iterator>

namespace {

#ifdef QUORVANE_EMULATOR
const std::vector<std::string> kEmulator = {QUORVANE_EMULATOR};
#else
const std::vector<std::string> kEmulator;
#endif

// The build's sanitizer runtime, for the game the build made, and for no other.
std::string sanitizer_runtime(const std::string &game) {
    return game == QUORVANE_BINARY ? QUORVANE_SANITIZER_RUNTIME : std::string();
}

// The settings of the dynamic loader, which preloads the fixed clock into the game.
bool is_loader_setting(const std::string &entry) {
    return entry.rfind("LD_PRELOAD=", 0) == 0 || entry.rfind("LD_LIBRARY_PATH=", 0) == 0;
}

// An emulated game's libraries, built for its machine, are for the loader of the emulated
// game alone: the emulator's own loader, where it has one, would refuse them on standard
// error. qemu-user gives the settings that QEMU_SET_ENV lists, split at commas, to the game
// it runs, and the rest of its environment as it is.
void give_loader_settings_to_the_game(std::vector<std::string> &env) {
    std::vector<std::string> game_only;
    std::copy_if(env.begin(), env.end(), std::back_inserter(game_only), is_loader_setting);
    env.erase(std::remove_if(env.begin(), env.end(), is_loader_setting), env.end());
    env.push_back("QEMU_SET_ENV=" + joined(game_only, ","));
}

} // namespace

Program game_command(const Launch &launch) {
    const auto game = tested_file("QUORVANE_TEST_GAME", QUORVANE_BINARY);
    Program command{kEmulator, inherited_environment({"QEMU_SET_ENV"})};
    command.argv.push_back(game);
    command.argv.insert(command.argv.end(), launch.args.begin(), launch.args.end());
    add_sanitizer_options(command.env);
    preload_clock(command.env, launch, QUORVANE_FIXED_CLOCK, sanitizer_runtime(game));
    if (kEmulatedGame) {
        give_loader_settings_to_the_game(command.env);
    }
    return command;
}

void prepare_game_start() {}
