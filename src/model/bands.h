// The contest's six bands, each declared once: its name in the log and on the screen, the
// texts a typed band is read by, its edges and CW end, and its name in the ADIF file.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace talven {

constexpr int BandCount = 6;

struct Band {
    std::string_view name;  // three characters, as the log's band column holds it
    // Band names, frequencies in kHz or MHz and wavelengths in metres that a typed band
    // starts with; tried band by band, first match wins.
    std::span<const std::string_view> prefixes;
    // The edges in kHz, as the radio is followed; Cabrillo reports a QSO at the lower one.
    int lowKhz;
    int highKhz;
    int cwEndKhz;  // where a move to the band puts the radio
    std::string_view adifName;
};

inline constexpr std::string_view Prefixes160m[] = {"1.", "16", "18", "19"};
inline constexpr std::string_view Prefixes80m[] = {"3.", "35", "36", "37", "80"};
inline constexpr std::string_view Prefixes40m[] = {"7", "40", "70"};
inline constexpr std::string_view Prefixes20m[] = {"14", "20"};
inline constexpr std::string_view Prefixes15m[] = {"21", "15"};
inline constexpr std::string_view Prefixes10m[] = {"28", "10"};

// Index 0 is unused: bands are numbered 1..6 everywhere.
// clang-format off
inline constexpr std::array<Band, BandCount + 1> Bands = {{
    {},
    {"1.8", Prefixes160m,  1'800,  2'000,  1'830, "160M"},
    {"3.5", Prefixes80m,   3'500,  4'000,  3'530, "80M"},
    {"7  ", Prefixes40m,   7'000,  7'300,  7'030, "40M"},
    {"14 ", Prefixes20m,  14'000, 14'350, 14'030, "20M"},
    {"21 ", Prefixes15m,  21'000, 21'450, 21'030, "15M"},
    {"28 ", Prefixes10m,  28'000, 29'700, 28'030, "10M"},
}};
// clang-format on

// Whether the frequency in Hz lies within the band's edges.
constexpr bool BandHoldsHz(int band, long long hz) {
    return band >= 1 && band <= BandCount && hz >= Bands[band].lowKhz * 1000LL && hz <= Bands[band].highKhz * 1000LL;
}

// The band names alone, for the many places that show or write one.
inline constexpr std::array<std::string_view, BandCount + 1> BandName = [] {
    std::array<std::string_view, BandCount + 1> names{};
    for (int band = 1; band <= BandCount; ++band) names[band] = Bands[band].name;
    return names;
}();

}  // namespace talven
