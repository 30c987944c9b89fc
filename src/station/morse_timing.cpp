// The Morse signs and the layout of their elements in dots.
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
constexpr long long LongestSignDots = 22;  // "$", seven elements

// The dots and dashes of a character's sign (".-" for A); empty for one without a sign.
std::string_view MorseSign(char c) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const auto& [sign, elements] : Signs)
        if (sign == upper) return elements;
    return {};
}

// Walks text's keying, adding each element to elements where it is given; the dots the
// whole text lasts.
long long LayOut(std::string_view text, std::vector<MorseElement>* elements) {
    long long at = 0;
    bool afterSign = false;  // a sign stands before, so a gap comes before the next one
    for (char c : text) {
        if (c == ' ') {
            // The word space stands in for the gap after the sign before it.
            at += kMorseWordSpaceDots;
            afterSign = false;
            continue;
        }
        if (afterSign) at += CharacterGapDots;
        afterSign = true;
        const std::string_view sign = MorseSign(c);
        if (sign.empty()) {
            at += LongestSignDots;
            continue;
        }
        for (std::size_t i = 0; i < sign.size(); ++i) {
            if (i > 0) at += 1;  // the gap inside the character
            const long long length = sign[i] == '-' ? 3 : 1;
            if (elements != nullptr) elements->push_back({at, at + length});
            at += length;
        }
    }
    return at;
}

}  // namespace

std::vector<MorseElement> MorseElements(std::string_view text) {
    std::vector<MorseElement> elements;
    LayOut(text, &elements);
    return elements;
}

long long MorseDots(std::string_view text) { return LayOut(text, nullptr); }

Span MorseDot(int speedWpm) { return Span(kMorseDotMsAtOneWpm / (speedWpm > 0 ? speedWpm : 1)); }

Span MorseDuration(std::string_view text, int speedWpm) {
    return Span(MorseDots(text) * kMorseDotMsAtOneWpm / (speedWpm > 0 ? speedWpm : 1));
}

}  // namespace talven
