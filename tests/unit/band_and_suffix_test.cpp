// The band of a band, frequency or wavelength text, and the suffix of a call.
#include <gtest/gtest.h>

#include "model/call_suffix.h"
#include "model/formats.h"

namespace talven {
namespace {

TEST(BandFromText, BandNamesFrequenciesAndWavelengths) {
    const struct {
        const char* text;
        int band;
        // clang-format off
    } cases[] = {
        // Band names as the log writes them.
        {"1.8", 1}, {"3.5", 2}, {"7  ", 3}, {"14 ", 4}, {"21 ", 5}, {"28 ", 6},
        // kHz.
        {"1830", 1}, {"1910", 1}, {"3510", 2}, {"3600", 2}, {"3799", 2}, {"7025", 3}, {"14010", 4},
        {"21050", 5}, {"28100", 6},
        // MHz.
        {"1.83", 1}, {"3.52", 2}, {"7.01", 3}, {"14.05", 4}, {"21.3", 5}, {"28.5", 6},
        // Wavelengths in metres.
        {"160", 1}, {"80", 2}, {"40", 3}, {"20", 4}, {"15", 5}, {"10", 6},
        // Only the first three characters count.
        {"7000000", 3}, {"211", 5},
        // Nothing matches: band 1.
        {"29", 1}, {"29600", 1}, {"50", 1}, {"8", 1}, {"1", 1}, {"3", 1}, {"", 1}, {" 7", 1}, {"X", 1},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(BandFromText(c.text), c.band) << '"' << c.text << '"';
}

TEST(BandFromText, MatchingBandTellsATextOfNoBandFromBandOne) {
    for (const char* text : {"29", "50", "8", "", " 7", "X.8"}) EXPECT_EQ(MatchingBand(text), 0) << '"' << text << '"';
    for (const char* text : {"1.8", "1830", "160"}) EXPECT_EQ(MatchingBand(text), 1) << '"' << text << '"';
    EXPECT_EQ(MatchingBand("20"), 4);
}

TEST(CallSuffix, LettersAfterTheLastDigitBeforeBlankOrSlash) {
    const struct {
        const char* call;
        const char* suffix;
        // clang-format off
    } cases[] = {
        {"Q1ABC", "ABC"},     {"Q1ABC/P", "ABC"},  {"Q3A", "A"},        {"Q3A/P", "A"},
        {"QK3XYZW", "XYZ"},   {"4Q2ABCD", "ABC"},  {"q1abc", ""},       {"Q12AB", "AB"},
        {"Q1A2B", "B"},       {"Q1AB?", "AB"},     {"Q1ABC 7", "ABC"},  {"Q1ABC/7", "ABC"},
        {"Q1ABC   ", "ABC"},  {"Q1", ""},          {"Q1/P", ""},        {"", ""},
        // No digit before the "/": a prefix in front of the home call, whose suffix it is.
        {"DL/Q1ABC", "ABC"},  {"DL/Q3A/P", "A"},   {"/Q1ABC", "ABC"},
        // No digit at all.
        {"ABCD", ""},         {"DL/ABCD", ""},     {"        ", ""},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(CallSuffix(c.call), c.suffix) << '"' << c.call << '"';
}

}  // namespace
}  // namespace talven
