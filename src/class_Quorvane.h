// The game: the class Quorvane, whose operations run one game on the console.
#ifndef CLASS_QUORVANE_H
#define CLASS_QUORVANE_H

#include "console.h"
#include "rules.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>

class Quorvane {
  private:
    std::string code;
    std::string User_guess;

  public:
    static int guess_count;

    Quorvane() : code("1023") { print_welcome_message(); }

    ~Quorvane() = default;

    void holdNumber() {
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        do {
            // Drawn one per statement: the four draws must be taken in order.
            const int r1 = std::rand();
            const int r2 = std::rand();
            const int r3 = std::rand();
            const int r4 = std::rand();
            quorvane::write_digits(quorvane::code_value(r1, r2, r3, r4), code);
        } while (quorvane::has_repeated_digit(code));
    }

    // A guess that repeats a digit is replaced in a loop, not by recursion, so no number
    // of them in a row can exhaust the stack; the turn is still counted once by main.
    void check(std::string User_guess) {
        while (quorvane::has_repeated_digit(User_guess)) {
            std::cout << quorvane::kInvalidGuess;
            User_guess = get_code_from_user();
        }
        if (User_guess == code) {
            std::cout << "You solved it!" << quorvane::end_line;
            quorvane::wait_for_enter();
            std::exit(EXIT_SUCCESS);
        }
        std::cout << quorvane::marks(User_guess, code) << quorvane::end_line;
    }

    void writeNumber() {
        std::cout << "The guess of the computer was: " << code << quorvane::end_line;
    }

    void print_welcome_message() {
        std::cout << "Welcome to Quorvane!" << quorvane::end_line;
        std::cout << "I'm thinking of a 4 digit code, with numbers between 0 and 9"
                  << quorvane::end_line;
        std::cout << "Dublicate values are not allowed." << quorvane::end_line;
        std::cout << "Can you break the code in just 10 guesses?" << quorvane::end_line;
    }

    // Input that ends while a guess is awaited ends the game: there is nobody left to
    // answer the prompt, and asking again would only loop. Input that cannot be read ends
    // it too, said as such; a line cut short by the failure is not taken as a guess.
    std::string get_code_from_user() {
        for (;;) {
            std::cout << "Guess " << guess_count << ": " << quorvane::flushed;
            const bool got_line = quorvane::read_line(*std::cin.rdbuf(), User_guess);
            const int read_error = std::ferror(stdin) != 0 ? errno : 0;
            if (!got_line || read_error != 0) {
                // The prompt's line is ended either way; a failed read is the one to tell
                // of, even where the terminal that failed takes no more output either.
                std::cout.put('\n').flush();
                if (read_error != 0) {
                    quorvane::fail("read error", read_error);
                }
                std::cout << quorvane::flushed;
                std::exit(quorvane::kExitInputEnded);
            }
            if (quorvane::is_well_formed(User_guess)) {
                return User_guess;
            }
            std::cout << quorvane::kInvalidGuess;
        }
    }
};

#endif
