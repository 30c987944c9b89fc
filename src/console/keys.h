// Key codes as the keyboard reads them: characters, and 0 followed by a scan code for an
// extended key.
#pragma once

#include <cstdint>

namespace talven {

constexpr std::uint8_t ExtendedKey = 0;
constexpr std::uint8_t BackspaceCode = 8;
constexpr std::uint8_t TabCode = 9;
constexpr std::uint8_t EnterCode = 13;
constexpr std::uint8_t EscCode = 27;

// Scan codes that follow a 0.
// clang-format off
enum ScanCode : std::uint8_t {
    AltW = 17, AltE = 18, AltY = 21, AltD = 32, AltH = 35, AltK = 37, AltX = 45, AltV = 47, AltB = 48, AltM = 50,
    F1 = 59, F8 = 66, F9 = 67, F10 = 68, Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80, PgDn = 81,
    Ins = 82, Del = 83, AltF1 = 104, AltF2 = 105, CtrlEnd = 117, CtrlPgDn = 118, CtrlHome = 119,
    CtrlPgUp = 132, F11 = 133, F12 = 134, AltPgUp = 153, AltPgDn = 161, AltIns = 162,
};
// clang-format on

}  // namespace talven
