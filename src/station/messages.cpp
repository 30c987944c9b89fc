// Expanding and checking the function keys' CW messages.
#include "station/messages.h"

#include <cctype>

#include "console/utf8.h"
#include "model/formats.h"

namespace talven {
namespace {

constexpr std::array<std::string_view, kMessageKeys> kDefaultMessages = {
    "CQ TEST {MYCALL} {MYCALL} TEST", "{SENT}", "TU {MYCALL}", "{MYCALL}", "{CALL}", "QSO B4", "?", "AGN",
};

struct Macro {
    std::string_view name;
    std::size_t longest;  // the most characters it stands for when sent
};
// A call, the own one or the one typed, is at most as long as the log's call column, the
// number to send as its column.
constexpr std::array<Macro, 3> kMacros = {{
    {"MYCALL", LogLineColumn::Call.width},
    {"CALL", LogLineColumn::Call.width},
    {"SENT", LogLineColumn::Sent.width},
}};

// Signs the keyer has besides letters, digits and the word space.
constexpr std::string_view kPunctuation = ".,/?=-+'():;\"@";

// Of the Latin alphabet only, whatever the locale: the keyer has no sign for another.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const Macro* FindMacro(std::string_view name) {
    for (const Macro& macro : kMacros)
        if (macro.name == name) return &macro;
    return nullptr;
}

// The character at the start of text as the operator wrote it: quoted when it can be
// shown, a control or a byte that is no UTF-8 by its number.
std::string NamedCharacter(std::string_view text) {
    const std::size_t length = Utf8CharacterLength(text);
    const auto code = static_cast<unsigned char>(text.front());
    if (length == 0 || (length == 1 && std::isprint(code) == 0)) return "character " + std::to_string(code);
    return "\"" + std::string(text.substr(0, length)) + "\"";
}

// A field's text as it can be keyed: a call read from a file or typed may hold what CW
// has no sign for (a control, a byte of another character set), which is left out.
std::string Sendable(std::string_view field) {
    std::string out;
    for (char c : field)
        if (KeyerCanSend(c)) out += c;
    return out;
}

}  // namespace

bool KeyerCanSend(char c) {
    return IsLetter(c) || IsDigit(c) || c == ' ' || kPunctuation.find(c) != std::string_view::npos;
}

std::string_view DefaultMessage(int functionKey) {
    if (functionKey < 1 || functionKey > kMessageKeys) return {};
    return kDefaultMessages[static_cast<std::size_t>(functionKey) - 1];
}

std::string CutNumbers::Apply(std::string_view number) const {
    std::string out(number);
    for (char& c : out) {
        if (IsDigit(c) && letters_[static_cast<std::size_t>(c - '0')] != 0)
            c = letters_[static_cast<std::size_t>(c - '0')];
    }
    return out;
}

std::string CutNumbers::Uncut(std::string_view word) const {
    std::string out(word);
    for (char& c : out) {
        for (std::size_t digit = 0; digit < letters_.size(); ++digit)
            if (letters_[digit] != 0 && c == letters_[digit]) c = static_cast<char>('0' + digit);
    }
    return out;
}

CutNumbersResult ParseCutNumbers(std::string_view setting) {
    CutNumbersResult r;
    std::array<bool, 10> seen{};
    std::size_t at = 0;
    while (at < setting.size()) {
        if (setting[at] == ' ') {
            ++at;
            continue;
        }
        const std::size_t end = std::min(setting.find(' ', at), setting.size());
        const std::string_view pair = setting.substr(at, end - at);
        if (pair.size() != 2 || !IsDigit(pair[0]) || !IsLetter(pair[1])) {
            r.reason = "\"" + std::string(pair) + "\" is not a digit and its letter, like 0T";
            return r;
        }
        const auto digit = static_cast<std::size_t>(pair[0] - '0');
        if (seen[digit]) {
            r.reason = "digit " + std::string(1, pair[0]) + " is cut twice";
            return r;
        }
        seen[digit] = true;
        r.cuts.Cut(pair[0], static_cast<char>(std::toupper(static_cast<unsigned char>(pair[1]))));
        at = end;
    }
    r.ok = true;
    return r;
}

std::string ExpandMessage(std::string_view text, const MessageFields& fields, const CutNumbers& cuts) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
        if (close == std::string_view::npos) {
            out += text.substr(at);
            break;
        }
        out += text.substr(at, open - at);
        const std::string_view name = text.substr(open + 1, close - open - 1);
        if (name == "SENT") out += cuts.Apply(fields.sent);
        else if (name == "MYCALL") out += Sendable(fields.myCall);
        else if (name == "CALL") out += Sendable(fields.call);
        else out += text.substr(open, close - open + 1);
        at = close + 1;
    }
    return out;
}

std::string MessageProblem(std::string_view text) {
    std::size_t at = 0;
    std::size_t longest = 0;  // the message as sent with every macro at its longest
    while (at < text.size()) {
        const char c = text[at];
        if (c == '}') return "\"}\" without \"{\"";
        if (c == '{') {
            const std::size_t close = text.find_first_of("{}", at + 1);
            if (close == std::string_view::npos || text[close] == '{') return "\"{\" without \"}\"";
            const std::string_view name = text.substr(at + 1, close - at - 1);
            const Macro* macro = FindMacro(name);
            if (macro == nullptr) return "unknown macro {" + std::string(name) + "}";
            longest += macro->longest;
            at = close + 1;
            continue;
        }
        if (!KeyerCanSend(c)) return "the keyer cannot send " + NamedCharacter(text.substr(at));
        ++longest;
        ++at;
    }
    if (longest > kLongestSentText)
        return "the keyer takes at most " + std::to_string(kLongestSentText) +
               " characters at once; sent, this may come to " + std::to_string(longest);
    return {};
}

}  // namespace talven
