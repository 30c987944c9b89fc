// A seed from getrandom(2).
#include "sys/random_seed.h"

#include <cerrno>
#include <ctime>
#include <sys/random.h>
#include <unistd.h>

namespace talven {

std::uint64_t RandomSeed() {
    std::uint64_t seed = 0;
    ssize_t got = -1;
    do {
        got = ::getrandom(&seed, sizeof seed, 0);
    } while (got < 0 && errno == EINTR);
    if (got == static_cast<ssize_t>(sizeof seed)) return seed;
    // A kernel without getrandom: a seed that differs from run to run is all it must be.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'007ULL ^ static_cast<std::uint64_t>(now.tv_nsec) ^
           (static_cast<std::uint64_t>(::getpid()) << 32);
}

}  // namespace talven
