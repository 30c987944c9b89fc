// The length of Morse signs in dots.
#include "station/morse_timing.h"

#include <array>
#include <cctype>
#include <utility>

namespace talven {
namespace {

// clang-format off
constexpr std::array<std::pair<char, std::string_view>, 54> Signs{{
    {'A', ".-"}, {'B', "-..."}, {'C', "-.-."}, {'D', "-.."}, {'E', "."}, {'F', "..-."}, {'G', "--."},
    {'H', "...."}, {'I', ".."}, {'J', ".---"}, {'K', "-.-"}, {'L', ".-.."}, {'M', "--"}, {'N', "-."},
    {'O', "---"}, {'P', ".--."}, {'Q', "--.-"}, {'R', ".-."}, {'S', "..."}, {'T', "-"}, {'U', "..-"},
    {'V', "...-"}, {'W', ".--"}, {'X', "-..-"}, {'Y', "-.--"}, {'Z', "--.."},
    {'0', "-----"}, {'1', ".----"}, {'2', "..---"}, {'3', "...--"}, {'4', "....-"}, {'5', "....."},
    {'6', "-...."}, {'7', "--..."}, {'8', "---.."}, {'9', "----."},
    {'.', ".-.-.-"}, {',', "--..--"}, {'/', "-..-."}, {'?', "..--.."}, {'=', "-...-"}, {'-', "-....-"},
    {'+', ".-.-."}, {'\'', ".----."}, {'(', "-.--."}, {')', "-.--.-"}, {':', "---..."}, {';', "-.-.-."},
    {'"', ".-..-."}, {'@', ".--.-."}, {'!', "-.-.--"}, {'&', ".-..."}, {'_', "..--.-"}, {'$', "...-..-"},
}};
// clang-format on

constexpr long long CharacterGapDots = 3;
constexpr long long WordSpaceDots = 7;
constexpr long long LongestSignDots = 22;  // "$", seven elements

long long SignDots(char c) {
    const std::string_view elements = MorseSign(c);
    if (elements.empty()) return LongestSignDots;
    long long dots = static_cast<long long>(elements.size()) - 1;  // the gaps inside
    for (char e : elements) dots += e == '-' ? 3 : 1;
    return dots;
}

}  // namespace

std::string_view MorseSign(char c) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const auto& [sign, elements] : Signs)
        if (sign == upper) return elements;
    return {};
}

long long MorseDots(std::string_view text) {
    long long dots = 0;
    bool afterSign = false;  // a sign stands before, so a gap comes before the next one
    for (char c : text) {
        if (c == ' ') {
            // The word space stands in for the gap after the sign before it.
            dots += WordSpaceDots;
            afterSign = false;
            continue;
        }
        if (afterSign) dots += CharacterGapDots;
        dots += SignDots(c);
        afterSign = true;
    }
    return dots;
}

long long MorseDurationMs(std::string_view text, int speedWpm) {
    return MorseDots(text) * 1200 / (speedWpm > 0 ? speedWpm : 1);
}

}  // namespace talven
