// One character as UTF-8, the encoding the terminal is written in.
#pragma once

#include <array>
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

}  // namespace talven
