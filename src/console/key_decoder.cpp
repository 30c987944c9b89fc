// Decoding the terminal's key sequences.
#include "console/key_decoder.h"

#include <array>
#include <charconv>
#include <vector>

#include "console/cp437.h"
#include "console/keys.h"

namespace talven {
namespace {

constexpr std::uint8_t Esc = 0x1B;
constexpr std::uint8_t CtrlC = 0x03;
constexpr std::size_t LongestSequence = 32;  // a longer "sequence" is line noise

enum class Modifier { None, Shift, Ctrl, Alt };

// The keys that come as sequences, and their scan codes plain, with Shift, Ctrl and Alt.
enum NamedKey {
    KeyUp, KeyDown, KeyRight, KeyLeft, KeyHome, KeyEnd, KeyIns, KeyDel, KeyPgUp, KeyPgDn,
    KeyF1, KeyF2, KeyF3, KeyF4, KeyF5, KeyF6, KeyF7, KeyF8, KeyF9, KeyF10, KeyF11, KeyF12,
    NoKey,
};
constexpr std::array<std::array<std::uint8_t, 4>, NoKey> ScanCodes = {{
    {72, 72, 141, 152},   // Up
    {80, 80, 145, 160},   // Down
    {77, 77, 116, 157},   // Right
    {75, 75, 115, 155},   // Left
    {71, 71, 119, 151},   // Home
    {79, 79, 117, 159},   // End
    {82, 82, 146, 162},   // Ins
    {83, 83, 147, 163},   // Del
    {73, 73, 132, 153},   // PgUp
    {81, 81, 118, 161},   // PgDn
    {59, 84, 94, 104}, {60, 85, 95, 105}, {61, 86, 96, 106}, {62, 87, 97, 107},
    {63, 88, 98, 108}, {64, 89, 99, 109}, {65, 90, 100, 110}, {66, 91, 101, 111},
    {67, 92, 102, 112}, {68, 93, 103, 113},
    {133, 135, 137, 139},  // F11
    {134, 136, 138, 140},  // F12
}};
constexpr std::uint8_t ShiftTabScan = 15;

// Alt with a letter, by the letter a..z.
constexpr std::array<std::uint8_t, 26> AltLetterScan = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,
};

bool IsLetter(unsigned c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
unsigned LowerCase(unsigned c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// The xterm modifier parameter: 1 + Shift 1, Alt 2, Ctrl 4, Meta 8. Alt wins over Ctrl,
// Ctrl over Shift, as the PC keyboard had it; Meta counts as Alt.
Modifier ModifierFromParameter(int m) {
    if (m <= 1) return Modifier::None;
    const int bits = m - 1;
    if (bits & (2 | 8)) return Modifier::Alt;
    if (bits & 4) return Modifier::Ctrl;
    if (bits & 1) return Modifier::Shift;
    return Modifier::None;
}

// The key of ESC [ n ~ (and the rxvt forms ending ^ $ @).
NamedKey TildeKey(int n) {
    switch (n) {
        case 1: case 7: return KeyHome;
        case 2: return KeyIns;
        case 3: return KeyDel;
        case 4: case 8: return KeyEnd;
        case 5: return KeyPgUp;
        case 6: return KeyPgDn;
        case 11: return KeyF1;
        case 12: return KeyF2;
        case 13: return KeyF3;
        case 14: return KeyF4;
        case 15: return KeyF5;
        case 17: return KeyF6;
        case 18: return KeyF7;
        case 19: return KeyF8;
        case 20: return KeyF9;
        case 21: return KeyF10;
        case 23: return KeyF11;
        case 24: return KeyF12;
        default: return NoKey;
    }
}

// The key of a final letter shared by the CSI and SS3 forms.
NamedKey LetterKey(char final) {
    switch (final) {
        case 'A': return KeyUp;
        case 'B': return KeyDown;
        case 'C': return KeyRight;
        case 'D': return KeyLeft;
        case 'H': return KeyHome;
        case 'F': return KeyEnd;
        case 'P': return KeyF1;
        case 'Q': return KeyF2;
        case 'R': return KeyF3;
        case 'S': return KeyF4;
        default: return NoKey;
    }
}

// Numeric parameters separated by ';'; a sub-parameter after ':' is dropped; an empty
// parameter is 0.
std::vector<int> Parameters(std::string_view text) {
    std::vector<int> values;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(text.find(';', start), text.size());
        std::string_view field = text.substr(start, end - start);
        field = field.substr(0, field.find(':'));
        int value = 0;
        std::from_chars(field.data(), field.data() + field.size(), value);
        values.push_back(value);
        if (end >= text.size()) break;
        start = end + 1;
    }
    return values;
}

int ParameterAt(const std::vector<int>& p, std::size_t i) { return i < p.size() ? p[i] : 0; }

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, std::int64_t nowMs) {
    Expire(nowMs);
    if (nowMs - lastByteMs_ > EscTimeoutMs) afterCr_ = false;
    if (bytes.empty()) return;
    held_.append(bytes);
    lastByteMs_ = nowMs;
    Decode(false);
}

void KeyDecoder::Expire(std::int64_t nowMs) {
    if (Pending() && nowMs >= PendingDeadline()) Decode(true);
}

std::uint8_t KeyDecoder::PopKey() {
    const std::uint8_t key = keys_.front();
    keys_.pop_front();
    return key;
}

void KeyDecoder::Extended(int scanCode) {
    keys_.push_back(ExtendedKey);
    keys_.push_back(static_cast<std::uint8_t>(scanCode));
}

void KeyDecoder::Decode(bool final) {
    std::size_t pos = 0;
    while (pos < held_.size()) {
        const std::string_view rest = std::string_view(held_).substr(pos);
        const auto first = static_cast<std::uint8_t>(rest[0]);
        std::size_t used = 1;
        if (first == Esc) {
            used = DecodeEscape(rest, final);
            afterCr_ = false;
        } else if (first >= 0x80) {
            used = DecodeUtf8(rest, final);
            afterCr_ = false;
        } else {
            Plain(first);
        }
        if (used == 0) break;
        pos += used;
    }
    held_.erase(0, pos);
}

void KeyDecoder::Plain(std::uint8_t byte) {
    const bool lineFeedOfCrLf = byte == '\n' && afterCr_;
    afterCr_ = byte == '\r';
    switch (byte) {
        case 0x00: return;  // NUL would read as the start of an extended key
        case CtrlC: break_ = true; return;
        case '\r': keys_.push_back(EnterCode); return;
        case '\n':
            if (!lineFeedOfCrLf) keys_.push_back(EnterCode);
            return;
        case 0x7F: case 0x08: keys_.push_back(BackspaceCode); return;
        default: keys_.push_back(byte); return;
    }
}

namespace {

// What a decoded sequence stands for.
struct SequenceKey {
    NamedKey key = NoKey;
    Modifier modifier = Modifier::None;
    int character = -1;  // a character key with modifiers (CSI u, modifyOtherKeys)
    bool shiftTab = false;
    bool enter = false;
};

// ESC [ ... : the parameters and the final byte.
SequenceKey CsiKey(std::string_view parameters, char final) {
    SequenceKey k;
    if (!parameters.empty() && (parameters[0] < '0' || parameters[0] > ';')) return k;  // private: not a key
    const std::vector<int> p = Parameters(parameters);
    switch (final) {
        case 'A': case 'B': case 'C': case 'D': case 'H': case 'F':
        case 'P': case 'Q': case 'R': case 'S':
            k.key = LetterKey(final);
            k.modifier = ModifierFromParameter(ParameterAt(p, 1));
            break;
        case 'a': case 'b': case 'c': case 'd':  // rxvt: Shift with an arrow
            k.key = LetterKey(static_cast<char>(final - 'a' + 'A'));
            k.modifier = Modifier::Shift;
            break;
        case 'Z': k.shiftTab = true; break;
        case '~':
            if (ParameterAt(p, 0) == 27) {  // xterm modifyOtherKeys: 27; modifier; character
                k.character = ParameterAt(p, 2);
                k.modifier = ModifierFromParameter(ParameterAt(p, 1));
                break;
            }
            k.key = TildeKey(ParameterAt(p, 0));
            k.modifier = ModifierFromParameter(ParameterAt(p, 1));
            break;
        case '^': k.key = TildeKey(ParameterAt(p, 0)); k.modifier = Modifier::Ctrl; break;
        case '$': k.key = TildeKey(ParameterAt(p, 0)); k.modifier = Modifier::Shift; break;
        case '@': k.key = TildeKey(ParameterAt(p, 0)); k.modifier = Modifier::Ctrl; break;
        case 'u':  // character; modifier u
            k.character = ParameterAt(p, 0);
            k.modifier = ModifierFromParameter(ParameterAt(p, 1));
            break;
        default: break;
    }
    return k;
}

// ESC O [modifier digits] final.
SequenceKey Ss3Key(int modifier, char final) {
    SequenceKey k;
    k.modifier = ModifierFromParameter(modifier);
    if (final == 'M') {
        k.enter = true;
    } else if (final >= 'j' && final <= 'y') {  // keypad in application mode
        k.character = "*+,-./0123456789"[final - 'j'];
    } else if (final == 'X') {
        k.character = '=';
    } else {
        k.key = LetterKey(final);
    }
    return k;
}

}  // namespace

std::size_t KeyDecoder::DecodeEscape(std::string_view s, bool final) {
    if (s.size() == 1) {
        if (!final) return 0;
        keys_.push_back(EscCode);
        return 1;
    }
    // ESC before a whole sequence: the key with Alt (rxvt, and Alt sent as ESC prefix).
    bool alt = false;
    std::size_t start = 1;
    if (static_cast<std::uint8_t>(s[1]) == Esc) {
        if (s.size() == 2 && !final) return 0;
        if (s.size() > 2 && (s[2] == '[' || s[2] == 'O')) {
            alt = true;
            start = 2;
        } else {
            keys_.push_back(EscCode);  // Esc typed twice
            return 1;
        }
    }
    const auto introducer = static_cast<std::uint8_t>(s[start]);
    SequenceKey k;
    std::size_t used = 0;

    if (introducer == '[') {
        std::size_t i = start + 1;
        if (i < s.size() && s[i] == '[') {  // Linux console F1-F5: ESC [ [ A..E
            if (i + 1 >= s.size()) return final ? s.size() : 0;
            const char f = s[i + 1];
            if (f >= 'A' && f <= 'E') k.key = static_cast<NamedKey>(KeyF1 + (f - 'A'));
            used = i + 2;
        } else {
            while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
            while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F && s[i] != '$') ++i;
            if (i >= s.size()) {
                if (s.size() > LongestSequence) return s.size();
                return final ? s.size() : 0;
            }
            const auto f = static_cast<std::uint8_t>(s[i]);
            if (f < 0x40 && f != '$') return i;  // broken off by a control byte: drop what came
            if (f > 0x7E) return i;
            const std::string_view parameters = s.substr(start + 1, i - start - 1);
            k = CsiKey(parameters, static_cast<char>(f));
            used = i + 1;
        }
    } else if (introducer == 'O') {
        std::size_t i = start + 1;
        int modifier = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') modifier = modifier * 10 + (s[i++] - '0');
        if (i >= s.size()) {
            if (!final) return 0;
            if (i == start + 1 && !alt) {  // ESC O and silence: Alt+O
                Extended(AltLetterScan['o' - 'a']);
                return i;
            }
            return s.size();
        }
        const auto f = static_cast<std::uint8_t>(s[i]);
        if (f < 0x40 || f > 0x7E) return i;
        k = Ss3Key(modifier, static_cast<char>(f));
        used = i + 1;
    } else if (introducer >= 0x20 && introducer < 0x7F) {
        // Alt with a character key.
        if (IsLetter(introducer)) {
            Extended(AltLetterScan[LowerCase(introducer) - 'a']);
        } else if (introducer >= '1' && introducer <= '9') {
            Extended(120 + (introducer - '1'));
        } else if (introducer == '0') {
            Extended(129);
        }
        return 2;
    } else {
        keys_.push_back(EscCode);  // Esc, then a control key or a character beyond ASCII
        return 1;
    }

    if (alt) k.modifier = Modifier::Alt;
    if (k.key != NoKey) {
        Extended(ScanCodes[k.key][static_cast<int>(k.modifier)]);
    } else if (k.shiftTab) {
        Extended(ShiftTabScan);
    } else if (k.enter) {
        keys_.push_back(EnterCode);
    } else if (k.character >= 0) {
        const int c = k.character;
        if (k.modifier == Modifier::Alt && IsLetter(static_cast<unsigned>(c))) {
            Extended(AltLetterScan[LowerCase(static_cast<unsigned>(c)) - 'a']);
        } else if (k.modifier == Modifier::Ctrl && IsLetter(static_cast<unsigned>(c))) {
            Plain(static_cast<std::uint8_t>(LowerCase(static_cast<unsigned>(c)) & 0x1F));
        } else if (c == '\r' || c == '\t' || c == 0x7F || c == 0x08) {
            Plain(static_cast<std::uint8_t>(c));
        } else if (c == Esc) {
            keys_.push_back(EscCode);
        } else if (c >= 0x20 && c < 0x7F && k.modifier != Modifier::Alt) {
            keys_.push_back(static_cast<std::uint8_t>(c));
        }
    }
    return used;
}

std::size_t KeyDecoder::DecodeUtf8(std::string_view s, bool final) {
    const auto lead = static_cast<std::uint8_t>(s[0]);
    std::size_t length = 0;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
    } else {
        return 1;  // not the start of a character
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= s.size()) return final ? s.size() : 0;
        const auto b = static_cast<std::uint8_t>(s[i]);
        if ((b & 0xC0) != 0x80) return i;
        c = (c << 6) | (b & 0x3F);
    }
    if (eightBitMeta_ && c >= 0x80 && IsLetter(static_cast<unsigned>(c - 0x80))) {
        Extended(AltLetterScan[LowerCase(static_cast<unsigned>(c - 0x80)) - 'a']);
    } else if (const auto glyph = Cp437FromUnicode(c)) {
        keys_.push_back(*glyph);
    }
    return length;
}

}  // namespace talven
