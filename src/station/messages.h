// The CW messages of the function keys: their macros, the cut numbers and the checks a
// message text must pass before it is taken.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace talven {

constexpr int kMessageKeys = 8;  // F1..F8

// A letter, a digit, the word space or a punctuation sign the keyer has.
bool KeyerCanSend(char c);

// The most characters a message may come to when sent: cwdaemon takes a text in one
// datagram of at most 256 bytes and drops whatever is longer.
constexpr std::size_t kLongestSentText = 256;

// The default text of F1..F8.
std::string_view DefaultMessage(int functionKey);

// What the macros stand for when a message is sent.
struct MessageFields {
    std::string_view myCall;  // {MYCALL}
    std::string_view call;    // {CALL}: the call field as typed
    std::string_view sent;    // {SENT}: the number to send
};

// Letters sent for digits of the number sent, "0T 9N": 0 goes out as T, 9 as N.
class CutNumbers {
public:
    void Cut(char digit, char letter) { letters_[static_cast<std::size_t>(digit - '0')] = letter; }
    std::string Apply(std::string_view number) const;
    // The digits a cut number stands for, as the station that copies it reads it.
    std::string Uncut(std::string_view word) const;

private:
    std::array<char, 10> letters_{};  // 0: the digit itself
};

struct CutNumbersResult {
    bool ok = false;
    CutNumbers cuts;
    std::string reason;  // why the setting is refused, when !ok
};

CutNumbersResult ParseCutNumbers(std::string_view setting);

// The text as keyed: macros replaced, with only the characters the keyer can send of the
// calls they stand for; the cut numbers apply to {SENT} alone.
std::string ExpandMessage(std::string_view text, const MessageFields& fields, const CutNumbers& cuts);

// Why a message text cannot be sent (unknown macro, unbalanced brace, a character the
// keyer has no sign for, more than the keyer takes at once with each macro at its
// longest); empty when it can.
std::string MessageProblem(std::string_view text);

}  // namespace talven
