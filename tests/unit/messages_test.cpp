// The function keys' CW messages: macros, cut numbers and the checks of a message text.
#include <gtest/gtest.h>

#include "station/messages.h"
#include "station/morse_keyer.h"

namespace talven {
namespace {

// Keys count from 1 and the array from 0. A ninth message key would need an entry here, or the
// loop would read past the end. Each default must also pass the check applied to message texts,
// and keys outside 1 to 8 give an empty text.
TEST(Messages, DefaultsOfTheFunctionKeys) {
    const char* expected[] = {
        "CQ TEST {MYCALL} {MYCALL} TEST", "{SENT}", "TU {MYCALL}", "{MYCALL}", "{CALL}", "QSO B4", "?", "AGN"};
    for (int key = 1; key <= kMessageKeys; ++key) {
        EXPECT_EQ(DefaultMessage(key), expected[key - 1]) << "F" << key;
        EXPECT_EQ(MessageProblem(DefaultMessage(key)), "") << "F" << key;
    }
    EXPECT_EQ(DefaultMessage(0), "");
    EXPECT_EQ(DefaultMessage(9), "");
}

TEST(Messages, ExpansionWithCutNumbersInTheSentNumberOnly) {
    // Both calls and the number hold digits that the cases cut, so a cut that reached a call would
    // show.
    const MessageFields fields{"Q1ABC", "Q9XY0", "0919"};
    const struct {
        const char* cuts;
        const char* text;
        const char* sent;
    } cases[] = {
        {"", "CQ TEST {MYCALL} {MYCALL} TEST", "CQ TEST Q1ABC Q1ABC TEST"},
        {"", "{SENT}", "0919"},
        {"0T 9N", "{SENT}", "TN1N"},
        {"0t  9n", "{CALL} {SENT}", "Q9XY0 TN1N"},
        {"1A", "TU {MYCALL} {SENT}", "TU Q1ABC 09A9"},
        {"0T", "{CALL}", "Q9XY0"},
        {"", "{UNKNOWN} {", "{UNKNOWN} {"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        // "0T 9N" turns 0919 into TN1N, and "1A" turns it into 09A9 while the 1 of Q1ABC stays.
        // Lower case and repeated blanks are accepted. An unknown macro or a lone brace passes
        // through expansion as it stands; reporting it is the work of MessageProblem.
        const CutNumbersResult cuts = ParseCutNumbers(c.cuts);
        ASSERT_TRUE(cuts.ok) << c.cuts << ": " << cuts.reason;
        EXPECT_EQ(ExpandMessage(c.text, fields, cuts.cuts), c.sent) << c.text << " with " << c.cuts;
    }
}

// The calls come from files and the call field: whatever they hold, the keyer is handed
// only characters it has a sign for.
TEST(Messages, CallsAreKeyedWithOnlyWhatCwCanSend) {
    const struct {
        // A view with its own length, because the last call contains a NUL at which a plain C
        // string would end. Some literals are split in two because a hex escape takes in every hex
        // digit after it, and the A, B and C of the call are such digits.
        std::string_view call;
        const char* sent;
    } cases[] = {
        {"Q1ABC", "Q1ABC"},
        {"\x1b[2JQ1", "2JQ1"},  // ESC and "[" have no sign; the rest is letters
        {"Q1\x7f\x08"
         "ABC",
         "Q1ABC"},  // DEL, BS
        {"Q1\x9b\xc2\x9b"
         "ABC",
         "Q1ABC"},                       // C1 as a raw byte and in UTF-8
        {"\xef\xbb\xbfQ1ABC", "Q1ABC"},  // a byte-order mark
        {"DL\xc3\x9c"
         "ABC",
         "DLABC"},                     // a letter of UTF-8 beyond the Latin alphabet
        {"Q1ABC\r\nKEY", "Q1ABCKEY"},  // a line end that would end a rigctld command
        {std::string_view("Q1\0AB", 5), "Q1AB"},
    };
    for (const auto& c : cases) {
        const MessageFields fields{c.call, c.call, "0919"};
        const std::string sent = ExpandMessage("{MYCALL} {CALL}", fields, CutNumbers{});
        EXPECT_EQ(sent, std::string(c.sent) + " " + c.sent) << c.call;
        // Ties the two functions together: whatever expansion lets through from a call,
        // MessageProblem must accept as sendable.
        EXPECT_EQ(MessageProblem(sent), "") << c.call;
    }
}

// Entries are separated by blanks and each is one digit followed by a letter. With a comma,
// "0T,9N" is therefore a single bad entry and is quoted whole in the reason. "0T 0O" has the right
// form but gives digit 0 two letters.
TEST(Messages, RefusedCutNumberSettings) {
    const struct {
        const char* setting;
        const char* reason;
    } cases[] = {
        {"0", "\"0\" is not a digit and its letter, like 0T"},
        {"0TN", "\"0TN\" is not a digit and its letter, like 0T"},
        {"T0", "\"T0\" is not a digit and its letter, like 0T"},
        {"0T,9N", "\"0T,9N\" is not a digit and its letter, like 0T"},
        {"09", "\"09\" is not a digit and its letter, like 0T"},
        {"0T 0O", "digit 0 is cut twice"},
    };
    for (const auto& c : cases) {
        const CutNumbersResult r = ParseCutNumbers(c.setting);
        EXPECT_FALSE(r.ok) << c.setting;
        EXPECT_EQ(r.reason, c.reason) << c.setting;
    }
}

// An empty problem means the text can be sent. Lower case is fine in plain text but not in a macro
// name, and a second "{" before the "}" counts as an unclosed one. Control characters are reported
// by their number, since printing them would garble the reason.
TEST(Messages, ProblemsOfAMessageText) {
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"TU {MYCALL} 5NN {SENT}", ""},
        {"QRL? de {MYCALL}/P = +", ""},
        {"cq test", ""},
        {"", ""},
        {"{MYCAL}", "unknown macro {MYCAL}"},
        {"{}", "unknown macro {}"},
        {"{mycall}", "unknown macro {mycall}"},
        {"TU {MYCALL", "\"{\" without \"}\""},
        {"TU {MY{CALL}", "\"{\" without \"}\""},
        {"TU MYCALL}", "\"}\" without \"{\""},
        {"73 & GL", "the keyer cannot send \"&\""},
        {"5NN~", "the keyer cannot send \"~\""},
        {"A\x1b"
         "4",
         "the keyer cannot send character 27"},
        {"TU\tQ1ABC", "the keyer cannot send character 9"},
    };
    for (const auto& c : cases) EXPECT_EQ(MessageProblem(c.text), c.problem) << c.text;
}

// The limits apply after the step: 49 + 2 = 51 becomes 50, and 11 - 2 = 9 becomes 10. They hold
// for zero steps as well, so a speed of 5 or 60 from elsewhere is brought into range.
TEST(KeyerSpeed, StepsOfTwoWithinTenToFifty) {
    const struct {
        int speed;
        int steps;
        int next;
    } cases[] = {
        {24, 1, 26},  {24, -1, 22}, {49, 1, 50}, {50, 1, 50}, {11, -1, 10},
        {10, -1, 10}, {24, 0, 24},  {5, 0, 10},  {60, 0, 50},
    };
    for (const auto& c : cases) EXPECT_EQ(SteppedSpeedWpm(c.speed, c.steps), c.next) << c.speed << " " << c.steps;
}

}  // namespace
}  // namespace talven
