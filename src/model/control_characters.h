// Control characters in bytes read from files: found, and written as visible escapes for
// the plain terminal, which would act on them (ECMA-48's C0 and C1 sets, DEL).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace talven {

// One character of bytes read from a file: a valid UTF-8 sequence, or a single byte.
struct ReadCharacter {
    std::size_t length = 1;
    // A C0 control, DEL, a C1 control in UTF-8 (U+0080-U+009F), or a byte 0x80-0x9F that
    // is no part of a UTF-8 sequence, which an 8-bit terminal takes as a C1 control.
    bool control = false;
};

// The character that starts text at at (at < text.size()).
ReadCharacter CharacterAt(std::string_view text, std::size_t at);

// text with every control character written as an escape: "\x1B" for a byte, "\u009B" for
// a C1 control in UTF-8. Line ends (LF) are kept, so that a message of several lines
// stays so.
std::string VisibleText(std::string_view text);

}  // namespace talven
