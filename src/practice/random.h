// The practice's own generator of chance: the same seed gives the same band on every
// machine, which a library's distributions do not promise.
#pragma once

#include <cstdint>

namespace talven {

class PracticeRandom {
public:
    explicit PracticeRandom(std::uint64_t seed);

    std::uint64_t Next();
    // A number in [0, 1).
    double Unit();
    // A whole number in [low, high].
    int Between(int low, int high);
    bool Chance(double probability) { return Unit() < probability; }
    // How many of a kind come when mean come on the average.
    int Poisson(double mean);
    // A bell around 0 with a spread of 1, from twelve uniform draws.
    double Bell();
    // A Rayleigh draw whose mean is mean.
    double Rayleigh(double mean);

private:
    std::uint64_t state_[4];
};

}  // namespace talven
