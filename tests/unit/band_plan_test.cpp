// The band of a radio frequency and the CW end a band move goes to; each band alike in
// the log, the exports and the radio.
#include <gtest/gtest.h>

#include "logfile/adif.h"
#include "logfile/cabrillo.h"
#include "model/formats.h"
#include "scenario/log_lines.h"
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

// A band written in the log reads back as itself, and goes out as the same band in the
// Cabrillo line, the ADIF record and the radio's range.
TEST(BandPlan, EachBandIsTheSameBandInTheLogTheExportsAndTheRadio) {
    const struct {
        int band;
        const char* logName;
        const char* cabrilloStart;
        const char* adifBand;
        long long lowHz, highHz;
    } cases[] = {
        {1, "1.8", "QSO:  1800 CW ", "<BAND:4>160M", 1'800'000, 2'000'000},
        {2, "3.5", "QSO:  3500 CW ", "<BAND:3>80M", 3'500'000, 4'000'000},
        {3, "7  ", "QSO:  7000 CW ", "<BAND:3>40M", 7'000'000, 7'300'000},
        {4, "14 ", "QSO: 14000 CW ", "<BAND:3>20M", 14'000'000, 14'350'000},
        {5, "21 ", "QSO: 21000 CW ", "<BAND:3>15M", 21'000'000, 21'450'000},
        {6, "28 ", "QSO: 28000 CW ", "<BAND:3>10M", 28'000'000, 29'700'000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BandName[c.band], c.logName);
        EXPECT_EQ(BandFromText(c.logName), c.band) << c.logName;
        const std::string log = testing::LogQsoLine("DEC.22.2026", c.logName, "10:01", "K1AA", "0001", "0101");
        const std::vector<Qso> qsos = QsosInTimeOrder(log, "DEC.22.2026");
        ASSERT_EQ(qsos.size(), 1u) << c.logName;
        EXPECT_EQ(qsos[0].band, c.band);
        CabrilloQso cabrillo;
        cabrillo.band = qsos[0].band;
        EXPECT_TRUE(CabrilloQsoLine(cabrillo).starts_with(c.cabrilloStart)) << CabrilloQsoLine(cabrillo);
        EXPECT_NE(AdifText("Q1ABC", qsos, {2026, 12, 22}, {9, 5, 7}).find(c.adifBand), std::string::npos) << c.adifBand;
        EXPECT_EQ(BandOfFrequencyHz(c.lowHz), c.band);
        EXPECT_EQ(BandOfFrequencyHz(c.highHz), c.band);
    }
}

}  // namespace
}  // namespace talven
