// Preloaded into the games the tests start, this holds the clock still: time(), and
// clock_gettime() for the calendar clocks, answer the second that QUORVANE_FIXED_SECOND names,
// so a test knows the hidden code before the game draws it, however slowly the game runs.
// The Linux game reads time(); Wine reads the calendar clock for a Windows game's time().
// Every other clock runs on, so timeouts still expire.
//
// It is the tests' own rather than libfaketime, which hangs as a Clang AddressSanitizer
// build starts. It allocates nothing and opens nothing, so a game started with a standard
// stream closed still finds it closed.
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

namespace {

std::time_t fixed_second() {
    const char *text = std::getenv("QUORVANE_FIXED_SECOND");
    char *end = nullptr;
    const long long second = text != nullptr ? std::strtoll(text, &end, 10) : 0;
    if (text == nullptr || *text == '\0' || *end != '\0') {
        std::abort(); // preloaded without a second to hold: a fault of the test harness
    }
    return static_cast<std::time_t>(second);
}

} // namespace

// The C library's own declarations name their parameters with names reserved to it.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" __attribute__((visibility("default"))) std::time_t time(std::time_t *result) {
    const auto now = fixed_second();
    if (result != nullptr) {
        *result = now;
    }
    return now;
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" __attribute__((visibility("default"))) int clock_gettime(clockid_t clock,
                                                                    timespec *now) {
    if (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE) {
        *now = {fixed_second(), 0};
        return 0;
    }
    // Asked of the kernel itself rather than of the C library's own clock_gettime, which
    // dlsym would find: dlsym may allocate, and a sanitizer's runtime reads a clock before
    // its allocator is ready, so the game would hang as it starts.
    return static_cast<int>(syscall(SYS_clock_gettime, clock, now));
}
