// A seed nobody gave, from the system's random source.
#pragma once

#include <cstdint>

namespace talven {

// 64 bits from getrandom(2); where the system has none to give, the clock and the process.
std::uint64_t RandomSeed();

}  // namespace talven
