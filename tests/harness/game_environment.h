// The parts of a game's environment that the ways of starting it share: what it keeps of the
// test run's own, and the clock held still by a preloaded library.
#ifndef GAME_ENVIRONMENT_H
#define GAME_ENVIRONMENT_H

#include "game_process.h"

#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

// The test run's variable, or "" where it is unset.
inline std::string env_value(const char *name) {
    const char *value = std::getenv(name);
    return value == nullptr ? "" : value;
}

// The parts that are not empty, joined with separator.
inline std::string joined(const std::vector<std::string> &parts, const char *separator) {
    std::string text;
    for (const auto &part : parts) {
        if (!part.empty()) {
            text += (text.empty() ? "" : separator) + part;
        }
    }
    return text;
}

// The variable that tells a fixed clock, the preloaded library or fixed_clock.js, the second
// to hold.
const std::string kFixedSecondVariable = "QUORVANE_FIXED_SECOND";

inline std::string fixed_second_setting(const Launch &launch) {
    return kFixedSecondVariable + "=" + std::to_string(launch.held_second);
}

// The test run's environment, less what a runner sets itself where the game needs it (the
// preloads, the clock, the sanitizers' options) and less the names in dropped.
inline std::vector<std::string> inherited_environment(const std::set<std::string> &dropped = {}) {
    const std::set<std::string> given = {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LD_PRELOAD",
                                         "LD_LIBRARY_PATH", kFixedSecondVariable};
    std::vector<std::string> env;
    for (char **variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        const std::string name = entry.substr(0, entry.find('='));
        if (given.count(name) == 0 && dropped.count(name) == 0) {
            env.push_back(entry);
        }
    }
    return env;
}

// A sanitizer report must not pass for one of the game's own exit statuses, so it aborts.
// The test run's own options go in between: they win over the defaults, never over the abort.
inline void add_sanitizer_options(std::vector<std::string> &env) {
    env.push_back("ASAN_OPTIONS=" +
                  joined({"detect_leaks=1", env_value("ASAN_OPTIONS"), "abort_on_error=1"}, ":"));
    env.push_back(
        "UBSAN_OPTIONS=" +
        joined({"print_stacktrace=1", env_value("UBSAN_OPTIONS"), "abort_on_error=1"}, ":"));
}

// Libraries to preload into a game. ld.so splits LD_PRELOAD at spaces, so each goes there by
// its file name alone, found through its folder in LD_LIBRARY_PATH, which splits at colons
// only: the build may well lie in a path with a space.
struct Preloads {
    std::vector<std::string> names;
    std::vector<std::string> folders;

    void add(const std::string &path) {
        const auto slash = path.rfind('/');
        if (slash != std::string::npos) {
            folders.push_back(path.substr(0, slash));
            names.push_back(path.substr(slash + 1));
        }
    }
};

// Preloads the fixed clock's library into a game, after first_preload where that names a
// library (a shared sanitizer runtime insists on coming first). What the test run itself preloads
// stays out of a game on the fixed clock: a preload that opens a file as it starts (libfaketime
// does) would fill a standard stream that the test started closed. A game on the real clock
// shares them, so that it reads the clock the test reads.
inline void preload_clock(std::vector<std::string> &env, const Launch &launch,
                          const std::string &fixed_clock, const std::string &first_preload = "") {
    Preloads preloads;
    preloads.add(first_preload);
    if (launch.real_clock) {
        preloads.names.push_back(env_value("LD_PRELOAD"));
    } else {
        preloads.add(fixed_clock);
        env.push_back(fixed_second_setting(launch));
    }
    preloads.folders.push_back(env_value("LD_LIBRARY_PATH"));
    env.push_back("LD_PRELOAD=" + joined(preloads.names, " "));
    env.push_back("LD_LIBRARY_PATH=" + joined(preloads.folders, ":"));
}

#endif
