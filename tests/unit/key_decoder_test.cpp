// Decoding what terminals send into key codes: the families' sequences and their
// unfinished beginnings, lone Esc against Alt, sequences split across reads, the 8-bit Alt
// form, and unknown sequences.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "console/keys.h"

namespace talven {
namespace {

using Keys = std::vector<int>;

Keys Drain(KeyDecoder& d) {
    Keys keys;
    while (d.HasKey()) keys.push_back(d.PopKey());
    return keys;
}

// The keys of bytes that arrive in one read, with the terminal silent afterwards.
Keys Decode(std::string_view bytes, bool eightBitMeta = false) {
    KeyDecoder d(eightBitMeta);
    d.Feed(bytes, 1000);
    d.Expire(1000 + KeyDecoder::EscTimeoutMs);
    return Drain(d);
}

Keys Ext(int scan) { return {0, scan}; }

struct Case {
    const char* bytes;
    Keys keys;
};

// One key's bytes each, as each terminal family sends them.
// clang-format off
const std::vector<Case> FamilySequences = {
    // xterm, VTE, kitty, alacritty, Windows Terminal: CSI and SS3 forms
    {"\x1b[A", Ext(Up)}, {"\x1b[B", Ext(Down)}, {"\x1b[C", Ext(Right)}, {"\x1b[D", Ext(Left)},
    {"\x1bOA", Ext(Up)}, {"\x1bOD", Ext(Left)},
    {"\x1b[H", Ext(Home)}, {"\x1b[F", Ext(End)}, {"\x1bOH", Ext(Home)}, {"\x1bOF", Ext(End)},
    {"\x1b[2~", Ext(Ins)}, {"\x1b[3~", Ext(Del)}, {"\x1b[5~", Ext(PgUp)}, {"\x1b[6~", Ext(PgDn)},
    {"\x1b[2;3~", Ext(AltIns)}, {"\x1b[1;5H", Ext(CtrlHome)}, {"\x1b[1;5F", Ext(CtrlEnd)},
    {"\x1b[5;5~", Ext(CtrlPgUp)}, {"\x1b[6;5~", Ext(CtrlPgDn)}, {"\x1b[24~", Ext(F12)},
    {"\x1b[1;3P", Ext(AltF1)}, {"\x1b[1;3Q", Ext(AltF2)},
    // Meta, and Alt with other modifiers, count as Alt
    {"\x1b[1;9P", Ext(AltF1)}, {"\x1b[1;7Q", Ext(AltF2)},
    // konsole: modified F1-F4 in SS3 form
    {"\x1bO3P", Ext(AltF1)}, {"\x1bO3Q", Ext(AltF2)},
    // tmux, GNU screen, rxvt: Home and End as numbers; Alt+F1/F2 as numbered F-keys
    {"\x1b[1~", Ext(Home)}, {"\x1b[4~", Ext(End)}, {"\x1b[7~", Ext(Home)}, {"\x1b[8~", Ext(End)},
    {"\x1b[11;3~", Ext(AltF1)}, {"\x1b[12;3~", Ext(AltF2)},
    // rxvt: Ctrl as ^, Alt as an ESC before the whole sequence
    {"\x1b[5^", Ext(CtrlPgUp)}, {"\x1b[6^", Ext(CtrlPgDn)}, {"\x1b[7^", Ext(CtrlHome)}, {"\x1b[8^", Ext(CtrlEnd)},
    {"\x1b\x1b[2~", Ext(AltIns)}, {"\x1b\x1b[11~", Ext(AltF1)}, {"\x1b\x1bOQ", Ext(AltF2)},
    {"\x1b[2$", Ext(Ins)}, {"\x1b[a", Ext(Up)},
    // Linux console F-keys
    {"\x1b[[A", {0, 59}}, {"\x1b[[E", {0, 63}},
    // Alt with a letter, either case
    {"\x1bw", Ext(AltW)}, {"\x1b" "e", Ext(AltE)}, {"\x1by", Ext(AltY)}, {"\x1b" "d", Ext(AltD)},
    {"\x1bh", Ext(AltH)}, {"\x1bx", Ext(AltX)}, {"\x1bv", Ext(AltV)}, {"\x1b" "b", Ext(AltB)},
    {"\x1bX", Ext(AltX)}, {"\x1b" "B", Ext(AltB)},
    // kitty's and xterm's forms for a modified character
    {"\x1b[120;3u", Ext(AltX)}, {"\x1b[27;3;120~", Ext(AltX)},
    // Shift+Tab; a character of code page 437 (ä) in UTF-8
    {"\x1b[Z", {0, 15}}, {"\xc3\xa4", {0x84}},
};
// clang-format on

Keys KeysOf(const DecodeResult& r) { return Keys(r.keys.begin(), r.keys.end()); }

TEST(KeyDecoder, EachFamilysSequenceIsOneKeyAndItsPrefixesNeedMore) {
    for (const Case& c : FamilySequences) {
        const std::string bytes = c.bytes;
        const DecodeResult whole = DecodeKey(bytes);
        EXPECT_EQ(whole.used, bytes.size()) << testing::PrintToString(bytes);
        EXPECT_EQ(KeysOf(whole), c.keys) << testing::PrintToString(bytes);
        for (std::size_t length = 1; length < bytes.size(); ++length) {
            const DecodeResult part = DecodeKey(std::string_view(bytes).substr(0, length));
            EXPECT_TRUE(part.NeedMore() && part.keys.empty()) << testing::PrintToString(bytes.substr(0, length));
        }
        // The same bytes fed in one read, the terminal silent afterwards.
        EXPECT_EQ(Decode(bytes), c.keys) << testing::PrintToString(bytes);
    }
}

TEST(KeyDecoder, PlainKeysInOneRead) {
    const std::vector<Case> cases = {
        {"\r", {EnterCode}},       {"\n", {EnterCode}},       {"\r\n", {EnterCode}}, {"\r\r", {EnterCode, EnterCode}},
        {"\x7f", {BackspaceCode}}, {"\x08", {BackspaceCode}}, {"\t", {TabCode}},     {"oh2", {'o', 'h', '2'}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode(c.bytes), c.keys) << "bytes: " << testing::PrintToString(std::string(c.bytes));
}

TEST(KeyDecoder, SilenceTakesTheBytesAsTheyStand) {
    const DecodeOptions silence{.silenceFollows = true};
    EXPECT_EQ(KeysOf(DecodeKey("\x1b", silence)), Keys{EscCode});
    EXPECT_EQ(KeysOf(DecodeKey("\x1bO", silence)), Ext(24));
    const DecodeResult unfinished = DecodeKey("\x1b[1;3", silence);
    EXPECT_EQ(unfinished.used, 5u);
    EXPECT_TRUE(unfinished.keys.empty());
}

TEST(KeyDecoder, LoneEscIsToldFromAltByTheSilenceAfterIt) {
    KeyDecoder d;
    d.Feed("\x1b", 1000);
    EXPECT_FALSE(d.HasKey());
    ASSERT_TRUE(d.Pending());
    EXPECT_LE(d.PendingDeadline() - 1000, 50);
    d.Expire(d.PendingDeadline() - 1);
    EXPECT_FALSE(d.HasKey());
    d.Expire(d.PendingDeadline());
    EXPECT_EQ(Drain(d), Keys{EscCode});
    EXPECT_FALSE(d.Pending());

    // Esc, then a call typed after the pause: the letters are letters.
    d.Feed("\x1b", 2000);
    d.Feed("x", 2000 + KeyDecoder::EscTimeoutMs + 5);
    EXPECT_EQ(Drain(d), (Keys{EscCode, 'x'}));

    // ESC and the letter together: Alt+X.
    d.Feed("\x1b", 3000);
    d.Feed("x", 3003);
    EXPECT_EQ(Drain(d), Ext(AltX));

    // Esc typed twice, and ESC O alone, which is Alt+O rather than an unfinished sequence.
    EXPECT_EQ(Decode("\x1b\x1b"), (Keys{EscCode, EscCode}));
    EXPECT_EQ(Decode("\x1bO"), Ext(24));
}

TEST(KeyDecoder, SequencesSplitAcrossReadsAreJoined) {
    const std::string sequence = "\x1b[1;3P";
    for (std::size_t cut = 1; cut < sequence.size(); ++cut) {
        KeyDecoder d;
        d.Feed(sequence.substr(0, cut), 1000);
        EXPECT_FALSE(d.HasKey()) << cut;
        d.Feed(sequence.substr(cut), 1010);
        EXPECT_EQ(Drain(d), Ext(AltF1)) << cut;
    }
    KeyDecoder d;
    d.Feed("\r", 1000);
    d.Feed("\n", 1001);
    EXPECT_EQ(Drain(d), Keys{EnterCode});
    // A UTF-8 character split in two: ä is 0x84.
    d.Feed("\xc3", 2000);
    EXPECT_FALSE(d.HasKey());
    d.Feed("\xa4", 2001);
    EXPECT_EQ(Drain(d), Keys{0x84});
}

TEST(KeyDecoder, EightBitAltFormOnlyWhenTheTerminalSendsIt) {
    // 0x80 + 'x' is U+00F8, sent as C3 B8; 0x80 + 'D' is U+00C4.
    EXPECT_EQ(Decode("\xc3\xb8", true), Ext(AltX));
    EXPECT_EQ(Decode("\xc3\x84", true), Ext(AltD));
    // Elsewhere the same bytes are typed letters: ä and Ä have code page 437 bytes, ø none.
    EXPECT_EQ(Decode("\xc3\xa4", false), Keys{0x84});
    EXPECT_EQ(Decode("\xc3\x84", false), Keys{0x8E});
    EXPECT_EQ(Decode("\xc3\xb8", false), Keys{});
    // A character with no place in code page 437 is dropped; the pictures of control
    // bytes are not turned into control keys.
    EXPECT_EQ(Decode("\xe2\x82\xac"), Keys{});  // the euro sign
    EXPECT_EQ(Decode("\xe2\x97\x98"), Keys{});  // the picture of byte 8
}

TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
    const std::vector<Case> cases = {
        {"\x1b[99~a", {'a'}},
        {"\x1b[1;5Xa", {'a'}},
        {"\x1b[<0;10;5Ma", {'a'}},
        {"\x1b[?1;2ca", {'a'}},
        {"\x1bO9za", {'a'}},
        {"\x1b[[Za", {'a'}},
        // a sequence broken off by a control byte leaves that byte, nothing before it
        {"\x1b[12\r", {EnterCode}},
        // an unfinished sequence that times out leaves nothing
        {"\x1b[1;3", {}},
        {"\x1b[", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << testing::PrintToString(std::string(c.bytes));
    // NUL would read as the start of an extended key.
    EXPECT_EQ(Decode(std::string_view("\0a", 2)), Keys{'a'});
}

TEST(KeyDecoder, CtrlCIsABreakNotAKey) {
    KeyDecoder d;
    d.Feed("a\x03", 1000);
    EXPECT_TRUE(d.BreakRequested());
    EXPECT_EQ(Drain(d), Keys{'a'});
    const DecodeResult r = DecodeKey("\x03");
    EXPECT_TRUE(r.breakRequested);
    EXPECT_TRUE(r.keys.empty());
}

}  // namespace
}  // namespace talven
