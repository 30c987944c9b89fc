// The code page 437 glyphs as Unicode: what each screen byte looks like on a UTF-8
// terminal, its nearest form on a terminal of plain ASCII and the VT100 line-drawing
// set, and the screen byte of a typed character.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace talven {

// The Unicode character that shows the byte; 0x00 shows as a blank, 0x01-0x1F and 0x7F
// as their pictures, never as control characters.
char32_t Cp437ToUnicode(std::uint8_t glyph);
// The same as UTF-8.
std::string_view Cp437ToUtf8(std::uint8_t glyph);
// The byte 0x80-0xFF that shows a typed character beyond ASCII; none when code page 437
// has no such character. The pictures of the control bytes are not given back as
// control bytes: a typed picture must not act as a key.
std::optional<std::uint8_t> Cp437FromUnicode(char32_t character);

// A glyph as a terminal without UTF-8 shows it: a printable ASCII byte, taken from the
// VT100 line-drawing set (ESC ( 0) when lineDrawing, from plain ASCII otherwise.
struct AsciiGlyph {
    char byte = ' ';
    bool lineDrawing = false;
    friend bool operator==(AsciiGlyph, AsciiGlyph) = default;
};
// Frames single and double alike as the set's single lines, the rest by the nearest
// ASCII character, '?' where there is none.
AsciiGlyph Cp437ToAscii(std::uint8_t glyph);

}  // namespace talven
