// Preloaded into the games the tests start, this holds the clock still: time() answers the
// second that QUORVANE_FIXED_SECOND names, so a test knows the hidden code before the game
// draws it, however slowly the game runs. The game reads no other clock.
//
// It is the tests' own rather than libfaketime, which hangs as a Clang AddressSanitizer
// build starts. It allocates nothing and opens nothing, so a game started with a standard
// stream closed still finds it closed.
#include <cstdlib>
#include <ctime>

// The C library's own declaration names its parameter with a name reserved to it.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" __attribute__((visibility("default"))) std::time_t time(std::time_t *result) {
    const char *text = std::getenv("QUORVANE_FIXED_SECOND");
    char *end = nullptr;
    const long long second = text != nullptr ? std::strtoll(text, &end, 10) : 0;
    if (text == nullptr || *text == '\0' || *end != '\0') {
        std::abort(); // preloaded without a second to hold: a fault of the test harness
    }
    const auto now = static_cast<std::time_t>(second);
    if (result != nullptr) {
        *result = now;
    }
    return now;
}
