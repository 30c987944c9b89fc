// Decoding the terminal's key sequences. The grammar is ECMA-48's (CSI and SS3 with
// parameter, intermediate and final bytes); what the sequences mean follows xterm's
// control sequences (the modifier parameter, modifyOtherKeys), with the forms other
// terminal families send kept in tables of their own below.
#include "console/key_decoder.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "console/cp437.h"
#include "console/keys.h"

namespace talven {
namespace {

constexpr std::uint8_t Esc = 0x1B;
constexpr std::uint8_t CtrlC = 0x03;
constexpr std::size_t LongestSequence = 32;  // a longer "sequence" is line noise

enum class Modifier { None, Shift, Ctrl, Alt };

// The keys that come as sequences, and their scan codes plain, with Shift, Ctrl and Alt.
// clang-format off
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
// clang-format on
constexpr std::uint8_t ShiftTabScan = 15;

// Alt with a letter, by the letter a..z.
constexpr std::array<std::uint8_t, 26> AltLetterScan = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,
};

struct NumberedKey {
    int number;
    NamedKey key;
};
struct LetteredKey {
    char final;
    NamedKey key;
};
struct ModifierFinal {
    char final;
    Modifier modifier;
};

// ESC [ n ~: the editing and function keys by number, as xterm sends them; 1 and 4 for
// Home and End come from tmux and GNU screen.
constexpr NumberedKey TildeKeys[] = {
    {1, KeyHome}, {2, KeyIns},  {3, KeyDel},  {4, KeyEnd},  {5, KeyPgUp}, {6, KeyPgDn}, {11, KeyF1},
    {12, KeyF2},  {13, KeyF3},  {14, KeyF4},  {15, KeyF5},  {17, KeyF6},  {18, KeyF7},  {19, KeyF8},
    {20, KeyF9},  {21, KeyF10}, {23, KeyF11}, {24, KeyF12}, {7, KeyHome}, {8, KeyEnd},  // rxvt
};

// The final letters shared by the CSI and SS3 forms. konsole sends modified F1-F4 as SS3
// with the modifier number before the letter (ESC O 3 P), read as SS3's parameter.
constexpr LetteredKey LetterKeys[] = {
    {'A', KeyUp},  {'B', KeyDown}, {'C', KeyRight}, {'D', KeyLeft}, {'H', KeyHome},
    {'F', KeyEnd}, {'P', KeyF1},   {'Q', KeyF2},    {'R', KeyF3},   {'S', KeyF4},
};

// rxvt: the modifier of a numbered key in its final byte instead of a parameter.
constexpr ModifierFinal RxvtModifierFinals[] = {{'^', Modifier::Ctrl}, {'$', Modifier::Shift}, {'@', Modifier::Ctrl}};
// rxvt: Shift with an arrow as the final letter in lower case.
constexpr LetteredKey RxvtShiftArrows[] = {{'a', KeyUp}, {'b', KeyDown}, {'c', KeyRight}, {'d', KeyLeft}};

// The Linux console: F1-F5 as ESC [ [ A..E.
constexpr LetteredKey LinuxConsoleKeys[] = {{'A', KeyF1}, {'B', KeyF2}, {'C', KeyF3}, {'D', KeyF4}, {'E', KeyF5}};

template <typename Table, typename Match>
auto Find(const Table& table, Match match) {
    const auto found = std::find_if(std::begin(table), std::end(table), match);
    return found == std::end(table) ? nullptr : &*found;
}

NamedKey TildeKey(int n) {
    const auto found = Find(TildeKeys, [n](const NumberedKey& k) { return k.number == n; });
    return found ? found->key : NoKey;
}

template <std::size_t N>
NamedKey LetterKey(const LetteredKey (&table)[N], char final) {
    const auto found = Find(table, [final](const LetteredKey& k) { return k.final == final; });
    return found ? found->key : NoKey;
}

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

DecodeResult Taken(std::size_t used) {
    DecodeResult r;
    r.used = used;
    return r;
}

void AddExtended(DecodeResult& r, int scanCode) {
    r.keys.push_back(ExtendedKey);
    r.keys.push_back(static_cast<std::uint8_t>(scanCode));
}

void AddAltLetter(DecodeResult& r, unsigned letter) { AddExtended(r, AltLetterScan[LowerCase(letter) - 'a']); }

// A byte below 0x80 typed on its own.
void AddPlain(DecodeResult& r, std::uint8_t byte) {
    switch (byte) {
        case 0x00: return;  // NUL would read as the start of an extended key
        case CtrlC: r.breakRequested = true; return;
        case '\r':
        case '\n': r.keys.push_back(EnterCode); return;
        case 0x7F:
        case 0x08: r.keys.push_back(BackspaceCode); return;
        default: r.keys.push_back(byte); return;
    }
}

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
    if (const NamedKey key = LetterKey(LetterKeys, final); key != NoKey) {
        k.key = key;
        k.modifier = ModifierFromParameter(ParameterAt(p, 1));
    } else if (const NamedKey arrow = LetterKey(RxvtShiftArrows, final); arrow != NoKey) {
        k.key = arrow;
        k.modifier = Modifier::Shift;
    } else if (const auto rxvt =
                   Find(RxvtModifierFinals, [final](const ModifierFinal& m) { return m.final == final; })) {
        k.key = TildeKey(ParameterAt(p, 0));
        k.modifier = rxvt->modifier;
    } else if (final == 'Z') {
        k.shiftTab = true;
    } else if (final == '~' && ParameterAt(p, 0) == 27) {  // xterm modifyOtherKeys: 27; modifier; character
        k.character = ParameterAt(p, 2);
        k.modifier = ModifierFromParameter(ParameterAt(p, 1));
    } else if (final == '~') {
        k.key = TildeKey(ParameterAt(p, 0));
        k.modifier = ModifierFromParameter(ParameterAt(p, 1));
    } else if (final == 'u') {  // CSI character; modifier u
        k.character = ParameterAt(p, 0);
        k.modifier = ModifierFromParameter(ParameterAt(p, 1));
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
        k.key = LetterKey(LetterKeys, final);
    }
    return k;
}

// A character key that came with modifiers.
void AddModifiedCharacter(DecodeResult& r, int c, Modifier modifier) {
    const auto u = static_cast<unsigned>(c);
    if (modifier == Modifier::Alt && IsLetter(u)) {
        AddAltLetter(r, u);
    } else if (modifier == Modifier::Ctrl && IsLetter(u)) {
        AddPlain(r, static_cast<std::uint8_t>(LowerCase(u) & 0x1F));
    } else if (c == '\r' || c == '\t' || c == 0x7F || c == 0x08) {
        AddPlain(r, static_cast<std::uint8_t>(c));
    } else if (c == Esc) {
        r.keys.push_back(EscCode);
    } else if (c >= 0x20 && c < 0x7F && modifier != Modifier::Alt) {
        r.keys.push_back(static_cast<std::uint8_t>(c));
    }
}

void AddSequenceKey(DecodeResult& r, const SequenceKey& k) {
    if (k.key != NoKey) {
        AddExtended(r, ScanCodes[k.key][static_cast<int>(k.modifier)]);
    } else if (k.shiftTab) {
        AddExtended(r, ShiftTabScan);
    } else if (k.enter) {
        r.keys.push_back(EnterCode);
    } else if (k.character >= 0) {
        AddModifiedCharacter(r, k.character, k.modifier);
    }
}

// Alt with a character key, sent as ESC before it.
DecodeResult AltCharacter(std::uint8_t c) {
    DecodeResult r = Taken(2);
    if (IsLetter(c)) {
        AddAltLetter(r, c);
    } else if (c >= '1' && c <= '9') {
        AddExtended(r, 120 + (c - '1'));
    } else if (c == '0') {
        AddExtended(r, 129);
    }
    return r;
}

DecodeResult EscKey() {
    DecodeResult r = Taken(1);
    r.keys.push_back(EscCode);
    return r;
}

// Sequences that can be cut short by the silence after them: all of the bytes are taken
// once it has come, none before.
DecodeResult Unfinished(std::string_view s, bool silence) { return Taken(silence ? s.size() : 0); }

// ESC [ from start: the Linux console's ESC [ [ letter, or a control sequence.
DecodeResult DecodeCsi(std::string_view s, std::size_t start, bool alt, bool silence) {
    std::size_t i = start + 1;
    SequenceKey k;
    DecodeResult r;
    if (i < s.size() && s[i] == '[') {
        if (i + 1 >= s.size()) return Unfinished(s, silence);
        k.key = LetterKey(LinuxConsoleKeys, s[i + 1]);
        r.used = i + 2;
    } else {
        while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
        while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F && s[i] != '$') ++i;
        if (i >= s.size()) return s.size() > LongestSequence ? Taken(s.size()) : Unfinished(s, silence);
        const auto f = static_cast<std::uint8_t>(s[i]);
        if ((f < 0x40 && f != '$') || f > 0x7E) return Taken(i);  // broken off by another byte: drop what came
        k = CsiKey(s.substr(start + 1, i - start - 1), static_cast<char>(f));
        r.used = i + 1;
    }
    if (alt) k.modifier = Modifier::Alt;
    AddSequenceKey(r, k);
    return r;
}

// ESC O from start, with the modifier digits konsole puts before the final letter.
DecodeResult DecodeSs3(std::string_view s, std::size_t start, bool alt, bool silence) {
    std::size_t i = start + 1;
    int modifier = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') modifier = modifier * 10 + (s[i++] - '0');
    if (i >= s.size()) {
        if (!silence) return Taken(0);
        if (i == start + 1 && !alt) return AltCharacter('O');  // ESC O and silence: Alt+O
        return Taken(s.size());
    }
    const auto f = static_cast<std::uint8_t>(s[i]);
    if (f < 0x40 || f > 0x7E) return Taken(i);
    SequenceKey k = Ss3Key(modifier, static_cast<char>(f));
    if (alt) k.modifier = Modifier::Alt;
    DecodeResult r = Taken(i + 1);
    AddSequenceKey(r, k);
    return r;
}

DecodeResult DecodeEscape(std::string_view s, bool silence) {
    if (s.size() == 1) return silence ? EscKey() : Taken(0);
    // rxvt, and terminals that send Alt as an ESC prefix: ESC before a whole sequence is
    // the key with Alt.
    std::size_t start = 1;
    if (static_cast<std::uint8_t>(s[1]) == Esc) {
        if (s.size() == 2 && !silence) return Taken(0);
        if (s.size() == 2 || (s[2] != '[' && s[2] != 'O')) return EscKey();  // Esc typed twice
        start = 2;
    }
    const bool alt = start == 2;
    const auto introducer = static_cast<std::uint8_t>(s[start]);
    if (introducer == '[') return DecodeCsi(s, start, alt, silence);
    if (introducer == 'O') return DecodeSs3(s, start, alt, silence);
    if (introducer >= 0x20 && introducer < 0x7F) return AltCharacter(introducer);
    return EscKey();  // Esc, then a control key or a character beyond ASCII
}

// xterm's 8-bit meta form: Alt sets the top bit of the letter, which then comes as the
// UTF-8 of the character 0x80 above it.
bool IsEightBitMetaLetter(char32_t c) { return c >= 0x80 && IsLetter(static_cast<unsigned>(c - 0x80)); }

DecodeResult DecodeUtf8(std::string_view s, const DecodeOptions& options) {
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
        return Taken(1);  // not the start of a character
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= s.size()) return Unfinished(s, options.silenceFollows);
        const auto b = static_cast<std::uint8_t>(s[i]);
        if ((b & 0xC0) != 0x80) return Taken(i);
        c = (c << 6) | (b & 0x3F);
    }
    DecodeResult r = Taken(length);
    if (options.eightBitMeta && IsEightBitMetaLetter(c)) {
        AddAltLetter(r, static_cast<unsigned>(c - 0x80));
    } else if (const auto glyph = Cp437FromUnicode(c)) {
        r.keys.push_back(*glyph);
    }
    return r;
}

}  // namespace

DecodeResult DecodeKey(std::string_view bytes, DecodeOptions options) {
    if (bytes.empty()) return Taken(0);
    const auto first = static_cast<std::uint8_t>(bytes[0]);
    if (first == Esc) return DecodeEscape(bytes, options.silenceFollows);
    if (first >= 0x80) return DecodeUtf8(bytes, options);
    DecodeResult r = Taken(1);
    AddPlain(r, first);
    return r;
}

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

void KeyDecoder::Decode(bool silence) {
    std::size_t pos = 0;
    while (pos < held_.size()) {
        const std::string_view rest = std::string_view(held_).substr(pos);
        const DecodeResult r = DecodeKey(rest, {eightBitMeta_, silence});
        if (r.NeedMore()) break;
        // Terminals that send CR LF for Enter: the LF is the same key.
        const bool lineFeedOfCrLf = rest[0] == '\n' && afterCr_;
        afterCr_ = rest[0] == '\r';
        if (!lineFeedOfCrLf) keys_.insert(keys_.end(), r.keys.begin(), r.keys.end());
        break_ = break_ || r.breakRequested;
        pos += r.used;
    }
    held_.erase(0, pos);
}

}  // namespace talven
