#include "class_Quorvane.h"

#include <iostream>

int Quorvane::guess_count = 1;

int main() {
    Quorvane mas;
    mas.holdNumber();
    while (Quorvane::guess_count <= quorvane::kMaxGuesses) {
        mas.check(mas.get_code_from_user());
        ++Quorvane::guess_count;
    }
    std::cout << "\n-----GAME OVER-----\nYou ran out of guesses" << std::endl;
    mas.writeNumber();
    quorvane::wait_for_enter();
    return 0;
}
