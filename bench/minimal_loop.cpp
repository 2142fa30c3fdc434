// The least a game that refuses every line must do: prompt, read a line, answer, with one
// flush a line.
#include <iostream>
#include <string>

int main() {
    std::string line;
    std::cout << "Guess 1: " << std::flush;
    while (std::getline(std::cin, line)) {
        std::cout << "Please Enter a valid guess\n"
                  << "Guess 1: " << std::flush;
    }
    return 0;
}
