// Bounded byte texts in code page 437: storing a longer value keeps its first N characters.
#pragma once

#include <algorithm>
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace talven {

// Characters from..from+count-1 of s, 1-based; fewer (or none) where s is shorter.
inline std::string_view Copy(std::string_view s, std::size_t from, std::size_t count) {
    if (from < 1 || from > s.size()) return {};
    return s.substr(from - 1, count);
}

// 1-based position of the first occurrence of needle in hay, 0 when absent.
inline std::size_t Pos(std::string_view needle, std::string_view hay) {
    if (needle.empty()) return 0;
    std::size_t at = hay.find(needle);
    return at == std::string_view::npos ? 0 : at + 1;
}

// A text of capacity N. Every store cuts the value to its first N characters, which
// several rules rely on (a call padded with twelve blanks comes out exactly nine long).
template <std::size_t N>
class Text {
    static_assert(N > 0 && N < 256, "a text's length is held in one byte");

public:
    static constexpr std::size_t Capacity = N;

    Text() = default;
    Text(std::string_view value) { Assign(value); }  // NOLINT: texts take strings freely
    Text(const char* value) : Text(std::string_view(value)) {}
    Text(const std::string& value) : Text(std::string_view(value)) {}

    Text& operator=(std::string_view value) {
        Assign(value);
        return *this;
    }
    Text& operator=(const char* value) { return *this = std::string_view(value); }
    Text& operator=(const std::string& value) { return *this = std::string_view(value); }

    std::size_t size() const { return length_; }
    bool empty() const { return length_ == 0; }
    std::string_view view() const { return std::string_view(chars_.data(), length_); }
    operator std::string_view() const { return view(); }  // NOLINT
    std::string str() const { return std::string(view()); }

    // The character at 1-based position pos, or 0 beyond the text.
    char At(std::size_t pos) const { return pos >= 1 && pos <= length_ ? chars_[pos - 1] : '\0'; }
    std::string_view Sub(std::size_t from, std::size_t count) const { return Copy(view(), from, count); }

    // Inserts c before 1-based position pos (at the end when pos is past it); a
    // character pushed beyond the capacity falls off.
    void Insert(std::size_t pos, char c) {
        std::string s = str();
        pos = std::clamp<std::size_t>(pos, 1, s.size() + 1);
        s.insert(s.begin() + static_cast<std::ptrdiff_t>(pos - 1), c);
        Assign(s);
    }
    // Removes count characters from 1-based position pos; nothing beyond the text.
    void Delete(std::size_t pos, std::size_t count = 1) {
        if (pos < 1 || pos > length_) return;
        std::string s = str();
        s.erase(pos - 1, count);
        Assign(s);
    }
    // Replaces the character at 1-based position pos, which must lie within the text.
    void Set(std::size_t pos, char c) {
        if (pos >= 1 && pos <= length_) chars_[pos - 1] = c;
    }

private:
    void Assign(std::string_view value) {
        length_ = static_cast<std::uint8_t>(std::min(value.size(), N));
        std::copy_n(value.data(), length_, chars_.data());
    }

    std::array<char, N> chars_{};
    std::uint8_t length_ = 0;
};

// clang-format off
template <std::size_t N, std::size_t M>
bool operator==(const Text<N>& a, const Text<M>& b) { return a.view() == b.view(); }
template <std::size_t N>
bool operator==(const Text<N>& a, std::string_view b) { return a.view() == b; }
template <std::size_t N, std::size_t M>
auto operator<=>(const Text<N>& a, const Text<M>& b) { return a.view() <=> b.view(); }
template <std::size_t N>
auto operator<=>(const Text<N>& a, std::string_view b) { return a.view() <=> b; }

template <std::size_t N, std::size_t M>
std::string operator+(const Text<N>& a, const Text<M>& b) { return a.str().append(b.view()); }
template <std::size_t N>
std::string operator+(const Text<N>& a, std::string_view b) { return a.str().append(b); }
template <std::size_t N>
std::string operator+(std::string_view a, const Text<N>& b) { return std::string(a).append(b.view()); }
template <std::size_t N>
std::string operator+(const std::string& a, const Text<N>& b) { return std::string(a).append(b.view()); }
// clang-format on

// A field of a fixed-column line: text cut or blank-padded to exactly width characters,
// so that a short value never moves the columns after it.
inline std::string Fitted(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

// Right-aligns value in at least width columns, as the console writes numbers.
inline std::string RightAligned(std::string_view value, int width) {
    std::string out;
    if (width > 0 && value.size() < static_cast<std::size_t>(width)) out.assign(width - value.size(), ' ');
    out.append(value);
    return out;
}
inline std::string RightAligned(long value, int width) { return RightAligned(std::to_string(value), width); }

// Every character a digit 0-9 (an empty text too).
inline bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The text without the blanks that pad it on the right.
inline std::string WithoutTrailingBlanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

// A number below 100 as two digits with a leading zero.
inline std::string TwoDigits(int value) {
    std::string s = std::to_string(value);
    return s.size() < 2 ? "0" + s : s;
}

}  // namespace talven
