// One character as UTF-8, the encoding the terminal is written in and the settings file is read in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace talven {

struct Utf8Bytes {
    std::array<char, 4> bytes{};
    std::uint8_t size = 0;
    constexpr std::string_view View() const { return std::string_view(bytes.data(), size); }
};

constexpr Utf8Bytes EncodeUtf8(char32_t c) {
    Utf8Bytes u;
    if (c < 0x80) {
        u.bytes = {static_cast<char>(c)};
        u.size = 1;
    } else if (c < 0x800) {
        u.bytes = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
        u.size = 2;
    } else if (c < 0x10000) {
        u.bytes = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                   static_cast<char>(0x80 | (c & 0x3F))};
        u.size = 3;
    } else {
        u.bytes = {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
                   static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
        u.size = 4;
    }
    return u;
}

inline void AppendUtf8(std::string& out, char32_t c) { out += EncodeUtf8(c).View(); }

// Length of the UTF-8 sequence of the character at the start of text, or 0 when it is not
// one; C1 controls (U+0080-U+009F) count as not one, since a terminal obeys them.
inline std::size_t Utf8CharacterLength(std::string_view text) {
    if (text.empty()) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = lead < 0x80                    ? 1
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || length > text.size()) return 0;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(i) & 0x3F);
    }
    static constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < Least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    if (code >= 0x80 && code <= 0x9F) return 0;
    return length;
}

}  // namespace talven
