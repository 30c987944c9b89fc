// The band of a radio frequency and the CW end a band move goes to.
#include <gtest/gtest.h>

#include "station/band_plan.h"

namespace talven {
namespace {

TEST(BandPlan, FrequencyToBandAtTheEdges) {
    const struct {
        long long hz;
        int band;
    } cases[] = {
        {1'799'999, 0},   {1'800'000, 1},  {1'830'000, 1},  {2'000'000, 1},  {2'000'001, 0},  {3'499'999, 0},
        {3'500'000, 2},   {4'000'000, 2},  {4'000'001, 0},  {6'999'999, 0},  {7'000'000, 3},  {7'012'000, 3},
        {7'300'000, 3},   {7'300'001, 0},  {10'110'000, 0}, {14'000'000, 4}, {14'350'000, 4}, {14'350'001, 0},
        {21'000'000, 5},  {21'450'000, 5}, {21'450'001, 0}, {28'000'000, 6}, {29'700'000, 6}, {29'700'001, 0},
        {145'000'000, 0}, {0, 0},          {-7'000'000, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(BandOfFrequencyHz(c.hz), c.band) << c.hz;
}

TEST(BandPlan, EachBandsCwEndLiesInTheBand) {
    const long long cwEnds[] = {1'830'000, 3'530'000, 7'030'000, 14'030'000, 21'030'000, 28'030'000};
    for (int band = 1; band <= 6; ++band) {
        EXPECT_EQ(CwEndOfBandHz(band), cwEnds[band - 1]) << band;
        EXPECT_EQ(BandOfFrequencyHz(CwEndOfBandHz(band)), band);
    }
    EXPECT_EQ(CwEndOfBandHz(0), 0);
    EXPECT_EQ(CwEndOfBandHz(7), 0);
}

}  // namespace
}  // namespace talven
