// xoshiro256** seeded through splitmix64.
#include "practice/random.h"

#include <cmath>

namespace talven {
namespace {

// Spreads one seed over four 64-bit words and steps them to make the draws. Unit and Between take
// one step each, while Bell, Poisson and Rayleigh build on Unit. All share the same state, so
// adding, dropping or reordering a draw changes what follows for a given seed.
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

constexpr double Pi = 3.14159265358979323846;

}  // namespace

// The four words come from different inputs of a one-to-one mix, so they can't all be zero, a
// state Next would never leave.
PracticeRandom::PracticeRandom(std::uint64_t seed) {
    for (std::uint64_t& word : state_) word = SplitMix(seed);
}

std::uint64_t PracticeRandom::Next() {
    const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

double PracticeRandom::Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

// Needs low <= high: Between(-2, 2) has span 5, and a draw of 13 gives -2 + 3 = 1.
int PracticeRandom::Between(int low, int high) {
    const std::uint64_t span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low) + 1;
    return low + static_cast<int>(Next() % span);
}

// With mean 2 the limit is about 0.135: draws 0.5, 0.4, 0.6 give products 0.5, 0.2, 0.12, so the
// count is 2.
int PracticeRandom::Poisson(double mean) {
    const double limit = std::exp(-mean);
    int count = 0;
    for (double product = Unit(); product > limit; product *= Unit()) ++count;
    return count;
}

double PracticeRandom::Bell() {
    double sum = 0;
    for (int i = 0; i < 12; ++i) sum += Unit();
    return sum - 6.0;
}

double PracticeRandom::Rayleigh(double mean) {
    const double sigma = mean / std::sqrt(Pi / 2);
    // 1 - Unit() lies in (0, 1], which keeps the logarithm finite.
    return sigma * std::sqrt(-2.0 * std::log(1.0 - Unit()));
}

}  // namespace talven
