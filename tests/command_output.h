// Runs shell commands for the tests that check files with other programs.
#ifndef COMMAND_OUTPUT_H
#define COMMAND_OUTPUT_H

#include <array>
#include <cstdio>
#include <memory>
#include <string>

// What a shell command writes to its standard output (and, with 2>&1, its errors).
inline std::string output_of(const std::string &command) {
    const std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
    std::string text;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while (pipe && (n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) {
        text.append(buffer.data(), n);
    }
    return text;
}

inline bool installed(const std::string &program) {
    return !output_of("command -v " + program).empty();
}

#endif
