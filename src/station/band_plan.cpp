// The contest's band edges and the CW end of each band, in Hz as the radio reports them.
#include "station/band_plan.h"

#include "model/bands.h"

namespace talven {
namespace {

constexpr long long HzPerKhz = 1000;

}  // namespace

int BandOfFrequencyHz(long long hz) {
    for (int band = 1; band <= BandCount; ++band)
        if (BandHoldsHz(band, hz)) return band;
    return 0;
}

long long CwEndOfBandHz(int band) {
    if (band < 1 || band > BandCount) return 0;
    return Bands[band].cwEndKhz * HzPerKhz;
}

}  // namespace talven
