// The contest's band edges and the CW end of each band.
#include "station/band_plan.h"

#include <array>

namespace talven {
namespace {

struct BandRange {
    long long lowHz;
    long long highHz;
    long long cwEndHz;
};

constexpr std::array<BandRange, 6> kBands = {{
    {1'800'000, 2'000'000, 1'830'000},
    {3'500'000, 4'000'000, 3'530'000},
    {7'000'000, 7'300'000, 7'030'000},
    {14'000'000, 14'350'000, 14'030'000},
    {21'000'000, 21'450'000, 21'030'000},
    {28'000'000, 29'700'000, 28'030'000},
}};

}  // namespace

int BandOfFrequencyHz(long long hz) {
    for (std::size_t i = 0; i < kBands.size(); ++i) {
        if (hz >= kBands[i].lowHz && hz <= kBands[i].highHz) return static_cast<int>(i) + 1;
    }
    return 0;
}

long long LowEdgeOfBandHz(int band) {
    if (band < 1 || band > static_cast<int>(kBands.size())) return 0;
    return kBands[static_cast<std::size_t>(band - 1)].lowHz;
}

long long CwEndOfBandHz(int band) {
    if (band < 1 || band > static_cast<int>(kBands.size())) return 0;
    return kBands[static_cast<std::size_t>(band) - 1].cwEndHz;
}

}  // namespace talven
