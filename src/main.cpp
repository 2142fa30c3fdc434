#include "class_Quorvane.h"

#include <getopt.h>

#include <array>
#include <cstdlib>
#include <iostream>

int Quorvane::guess_count = 1;

namespace {

constexpr int kExitUsage = quorvane::kExitTrouble;
// The name the game goes by in what it says, wherever it was started from.
constexpr const char *kProgram = "quorvane";

void print_help() {
    std::cout << "Usage: quorvane [OPTION]\n"
                 "Break a hidden code of four different digits in ten guesses.\n"
                 "\n"
                 "At each prompt type four digits, the first not 0, and press Enter. After\n"
                 "each guess a line of marks answers: + for each digit in the right place,\n"
                 "- for each digit that is in the code but elsewhere.\n"
                 "\n"
                 "      --help     display this help and exit\n"
                 "      --version  output version information and exit\n"
                 "\n"
                 "Exit status:\n"
                 " 0  the game was played to its end\n"
                 " 1  the input ended while a guess was awaited\n"
                 " 2  bad usage, or input or output that failed\n"
                 "\n"
                 "See quorvane(6) for the whole game.\n"
              << quorvane::flushed;
}

void print_version() {
    std::cout << kProgram << ' ' << QUORVANE_VERSION << "\n"
              << "Copyright (C) " QUORVANE_YEAR " Quorvane developers\n"
                 "License Expat (MIT): <https://opensource.org/licenses/MIT>.\n"
                 "This is free software: you are free to change and redistribute it.\n"
                 "There is NO WARRANTY, to the extent permitted by law.\n"
              << quorvane::flushed;
}

[[noreturn]] void usage_error() {
    std::cerr << "Try '" << kProgram << " --help' for more information.\n";
    std::exit(kExitUsage);
}

// Answers --help and --version, and refuses anything else; returns only when there is a
// game to play.
void handle_options(int argc, char **argv) {
    static const std::array<option, 3> options = {{{"help", no_argument, nullptr, 'h'},
                                                   {"version", no_argument, nullptr, 'v'},
                                                   {nullptr, 0, nullptr, 0}}};
    if (argc > 0) {
        // getopt_long names the program in its messages by argv[0].
        argv[0] = const_cast<char *>(kProgram);
    }
    for (int chosen = 0; (chosen = getopt_long(argc, argv, "", options.data(), nullptr)) != -1;) {
        switch (chosen) {
        case 'h':
            print_help();
            std::exit(EXIT_SUCCESS);
        case 'v':
            print_version();
            std::exit(EXIT_SUCCESS);
        default: // getopt_long has said what was wrong
            usage_error();
        }
    }
    if (optind < argc) {
        std::cerr << kProgram << ": extra operand '" << argv[optind] << "'\n";
        usage_error();
    }
}

} // namespace

int main(int argc, char **argv) {
    handle_options(argc, argv);
    Quorvane mas;
    mas.holdNumber();
    while (Quorvane::guess_count <= quorvane::kMaxGuesses) {
        mas.check(mas.get_code_from_user());
        ++Quorvane::guess_count;
    }
    std::cout << "\n-----GAME OVER-----\nYou ran out of guesses" << quorvane::end_line;
    mas.writeNumber();
    quorvane::wait_for_enter();
    return 0;
}
