// The contest's six bands as frequency ranges, in Hz as the radio reports them.
#pragma once

namespace talven {

// The band 1..6 (1.8 to 28 MHz) that holds the frequency, 0 when none does.
int BandOfFrequencyHz(long long hz);

// Where a move to the band puts the radio: the band's CW end. 0 for no band.
long long CwEndOfBandHz(int band);

}  // namespace talven
