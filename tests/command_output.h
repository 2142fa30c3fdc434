// Runs shell commands for the tests that check files with other programs.
#ifndef COMMAND_OUTPUT_H
#define COMMAND_OUTPUT_H

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

struct CommandResult {
    std::string output; // standard output (and, with 2>&1, the errors)
    // The shell's exit status, or 128 + the signal that ended it, or -1 where it never ran:
    // only a command that ran and said it succeeded gives 0.
    int status = -1;
};

inline CommandResult run_command(const std::string &command) {
    std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
    CommandResult result;
    if (!pipe) {
        return result;
    }
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) {
        result.output.append(buffer.data(), n);
    }
    const int status = pclose(pipe.release());
    if (status != -1 && WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
    } else if (status != -1 && WIFSIGNALED(status)) {
        result.status = 128 + WTERMSIG(status);
    }
    return result;
}

inline bool installed(const std::string &program) {
    return run_command("command -v '" + program + "' >/dev/null").status == 0;
}

#endif
