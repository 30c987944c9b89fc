// Finding control characters and writing them as escapes.
#include "model/control_characters.h"

namespace talven {
namespace {

bool InRange(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

// The bytes a UTF-8 sequence with this lead byte takes, and the range its second byte
// must lie in so that the sequence is neither overlong nor a surrogate nor beyond
// U+10FFFF; 0 for a byte that cannot lead one.
struct Utf8Lead {
    std::size_t length;
    unsigned char secondLow, secondHigh;
};

Utf8Lead LeadOf(unsigned char byte) {
    if (InRange(byte, 0xC2, 0xDF)) return {2, 0x80, 0xBF};
    if (byte == 0xE0) return {3, 0xA0, 0xBF};
    if (byte == 0xED) return {3, 0x80, 0x9F};
    if (InRange(byte, 0xE1, 0xEF)) return {3, 0x80, 0xBF};
    if (byte == 0xF0) return {4, 0x90, 0xBF};
    if (InRange(byte, 0xF1, 0xF3)) return {4, 0x80, 0xBF};
    if (byte == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

std::size_t Utf8SequenceAt(std::string_view text, std::size_t at) {
    const Utf8Lead lead = LeadOf(static_cast<unsigned char>(text[at]));
    if (lead.length == 0 || at + lead.length > text.size()) return 0;
    if (!InRange(static_cast<unsigned char>(text[at + 1]), lead.secondLow, lead.secondHigh)) return 0;
    for (std::size_t i = 2; i < lead.length; ++i)
        if (!InRange(static_cast<unsigned char>(text[at + i]), 0x80, 0xBF)) return 0;
    return lead.length;
}

std::string HexEscape(std::string_view prefix, unsigned value, int digits) {
    constexpr std::string_view Hex = "0123456789ABCDEF";
    std::string escape(prefix);
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) escape += Hex[(value >> shift) & 0xF];
    return escape;
}

}  // namespace

ReadCharacter CharacterAt(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) return {1, byte < 0x20 || byte == 0x7F};
    if (const std::size_t length = Utf8SequenceAt(text, at); length != 0)
        return {length, length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) <= 0x9F};
    return {1, byte <= 0x9F};
}

std::string VisibleText(std::string_view text) {
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
        const ReadCharacter c = CharacterAt(text, at);
        if (!c.control || text[at] == '\n') shown += text.substr(at, c.length);
        else if (c.length == 1) shown += HexEscape("\\x", static_cast<unsigned char>(text[at]), 2);
        // U+0080-U+009F: C2 and the code point's own low byte.
        else shown += HexEscape("\\u", static_cast<unsigned char>(text[at + 1]), 4);
        at += c.length;
    }
    return shown;
}

}  // namespace talven
