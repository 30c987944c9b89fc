// The code page 437 glyphs on a terminal without UTF-8: frames from the VT100
// line-drawing set, everything else by its nearest ASCII character.
#include <gtest/gtest.h>
#include <string_view>

#include "console/cp437.h"

namespace talven {
namespace {

// Checks Cp437ToAscii against two tables written by hand, then over all 256 glyph values. A table
// row pairs a code page 437 byte with the AsciiGlyph expected for it: a byte, and whether that
// byte is meant in the line-drawing set, where 'q' is a horizontal line and not a letter. The
// tables pin chosen glyphs exactly; the sweep only holds the remaining ones to a printable range.
struct AsciiCase {
    std::uint8_t glyph;
    AsciiGlyph shown;
};

// The set has one weight of line, so the variants of a shape share a letter: the corners 0xDA,
// 0xC9, 0xD5 and 0xD6 all give 'l'.
TEST(AsciiGlyphs, FramesSingleAndDoubleAreTheSetsSingleLines) {
    const AsciiCase cases[] = {
        {0xC4, {'q', true}}, {0xCD, {'q', true}}, {0xB3, {'x', true}}, {0xBA, {'x', true}}, {0xDA, {'l', true}},
        {0xC9, {'l', true}}, {0xD5, {'l', true}}, {0xD6, {'l', true}}, {0xBF, {'k', true}}, {0xBB, {'k', true}},
        {0xC0, {'m', true}}, {0xC8, {'m', true}}, {0xD9, {'j', true}}, {0xBC, {'j', true}}, {0xC3, {'t', true}},
        {0xCC, {'t', true}}, {0xC7, {'t', true}}, {0xB4, {'u', true}}, {0xB9, {'u', true}}, {0xB6, {'u', true}},
        {0xC2, {'w', true}}, {0xCB, {'w', true}}, {0xD1, {'w', true}}, {0xC1, {'v', true}}, {0xCA, {'v', true}},
        {0xCF, {'v', true}}, {0xC5, {'n', true}}, {0xCE, {'n', true}}, {0xD8, {'n', true}}, {0xD7, {'n', true}},
    };
    // Without the cast to int a failure would print the glyph as a raw character.
    for (const AsciiCase& c : cases) EXPECT_EQ(Cp437ToAscii(c.glyph), c.shown) << int(c.glyph);
}

// The flag matters as much as the byte: 0x19 gives the letter 'v', while 0xC1 above gives 'v' as a
// frame piece.
TEST(AsciiGlyphs, OtherGlyphsByTheirNearestAscii) {
    const AsciiCase cases[] = {
        {'A', {'A', false}},  {'7', {'7', false}},  {' ', {' ', false}},  {'~', {'~', false}},
        {0x00, {' ', false}}, {0xFF, {' ', false}},  // blanks
        {0xDB, {'#', false}}, {0xDC, {'=', false}}, {0xDF, {'#', false}}, {0xB0, {'#', false}},
        {0xB1, {'#', false}}, {0xB2, {'#', false}}, {0xFE, {'#', false}},  // bars and shades
        {0x18, {'^', false}}, {0x19, {'v', false}}, {0x1A, {'>', false}}, {0x1B, {'<', false}},
        {0x10, {'>', false}}, {0x11, {'<', false}}, {0x1E, {'^', false}}, {0x1F, {'v', false}},
        {0x81, {'u', false}}, {0x8E, {'A', false}}, {0x99, {'O', false}}, {0xA5, {'N', false}},
        {0x01, {'?', false}}, {0x7F, {'?', false}}, {0xE3, {'?', false}}, {0xF8, {'?', false}},
    };
    for (const AsciiCase& c : cases) EXPECT_EQ(Cp437ToAscii(c.glyph), c.shown) << int(c.glyph);
}

TEST(AsciiGlyphs, EveryGlyphIsOnePrintableByte) {
    constexpr std::string_view frameBytes = "jklmnqtuvwx";
    // The counter is an int because a std::uint8_t could never pass 0xFF and the loop would not
    // end.
    for (int g = 0; g <= 0xFF; ++g) {
        const AsciiGlyph shown = Cp437ToAscii(static_cast<std::uint8_t>(g));
        EXPECT_GE(shown.byte, 0x20) << g;
        EXPECT_LT(shown.byte, 0x7F) << g;
        if (shown.lineDrawing) {
            EXPECT_NE(frameBytes.find(shown.byte), std::string_view::npos) << g;
        }
    }
}

}  // namespace
}  // namespace talven
