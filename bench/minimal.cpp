// The least the game must do: print a line, read one line, exit.
#include <iostream>
#include <string>

int main() {
    std::cout << "Guess 1: " << std::endl;
    std::string line;
    std::getline(std::cin, line);
    return 0;
}
