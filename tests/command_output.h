// Runs the programs that check files for the tests, with no shell between: each word of the
// command, a path with a quote or a space in it too, reaches the program as the word it is.
#ifndef COMMAND_OUTPUT_H
#define COMMAND_OUTPUT_H

#include "harness/process.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

// Where a program's standard error goes: apart, to Outcome's errors, or into its output, as
// a shell's 2>&1 sends it, where the tests read what it says in the order it said it.
enum class Errors { apart, with_output };

// Runs the command with the test run's environment and the settings ("NAME=value") added,
// with that input. Its exit code is the program's status, 128 + the signal that ended it, or
// 127 where it could not be started, as a shell says; only a program that ran and succeeded
// gives 0.
inline Outcome run_command(const std::vector<std::string> &argv,
                           const std::vector<std::string> &settings = {},
                           Errors errors = Errors::with_output, const std::string &input = "") {
    Setup setup;
    setup.errors_with_output = errors == Errors::with_output;
    return run_program(with_test_environment({argv, settings}), input, setup);
}

// Whether a program of that name is found in PATH, as a shell would find it to run it.
inline bool installed(const std::string &program) {
    const char *path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/bin:/usr/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const auto file = (folder.empty() ? "." : folder) + "/" + program;
        struct stat found = {};
        if (stat(file.c_str(), &found) == 0 && S_ISREG(found.st_mode) &&
            access(file.c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

#endif
