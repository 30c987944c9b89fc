// The help panel and the plausibility test of a call with its alert.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/call_check.h"
#include "screen/help.h"
#include "unit/entry_line_fixture.h"

namespace talven::testing {
namespace {

using HelpPanel = EntryLineFixture;

// Pads or cuts the text to 23 characters, the width of screen columns 58 to 80, so that an
// expected row also proves the blanks to the right of its text.
std::string PanelRow(const std::string& text) { return (text + std::string(23, ' ')).substr(0, 23); }

// Beyond the text, this pins down what ShowHelp must leave behind: the rest of the side panel, the
// active field's window, the cursor and the current attribute.
TEST_F(HelpPanel, EveryRowStandsAtItsColumnsAndQsoWrapsUnderDeleteLast) {
    st.entry.NumberField = "12";
    st.entry.ActiveField = 2;
    st.entry.FieldCursor = 3;
    // Bytes 24 and 25, the up and down arrows of code page 437. They are compared as glyphs below,
    // because a screen cell holds the code page byte.
    const std::string arrows = "\x18\x19";
    // Screen rows 2-15: the fourteen rows of the panel.
    const std::vector<std::string> rows = {
        " Alt+F1/F2 Bands " + arrows,
        " Alt+B/V   Bands " + arrows,
        " Alt+D     Check Call",
        " Alt+E     Edit Log",
        " Alt+H     Help On/Off",
        " Alt+W     Clear QSO",
        " Alt+X     Quit",
        " Alt+Y     Delete last",
        std::string(15, ' ') + "QSO",
        " Alt+Ins   Edit Sent",
        "     Ins   Edit Sent",
        " Pg Up/Dwn Sent_NR " + arrows,
        " ENTER     Logging QSO",
        " F12       Logging QSO",
    };
    ShowHelp(con, st);
    for (int r = 0; r < 14; ++r) {
        EXPECT_EQ(Row(2 + r, 58, 80), PanelRow(rows[r])) << "screen row " << 2 + r;
        for (int x = 58; x <= 80; ++x) {
            // ASSERT rather than EXPECT: a wrong colour would otherwise be reported for up to 14
            // times 23 cells.
            ASSERT_EQ(BackAt(x, 2 + r), LightGray) << x << "," << 2 + r;
            ASSERT_EQ(TextAt(x, 2 + r), Blue) << x << "," << 2 + r;
        }
    }
    // The text before the arrows is 17 characters long, so they stand at 58 + 17 = 75 and 76; in
    // the Sent_NR row it is 19 long, which gives 77 and 78.
    EXPECT_EQ(con.screen.At(75, 2).glyph, 24);
    EXPECT_EQ(con.screen.At(76, 2).glyph, 25);
    EXPECT_EQ(con.screen.At(77, 13).glyph, 24);
    EXPECT_EQ(con.screen.At(78, 13).glyph, 25);
    EXPECT_EQ(Row(10, 73, 75), "QSO");
    // The rest of the side panel stays blue.
    for (int y = 16; y <= 20; ++y) EXPECT_EQ(BackAt(70, y), Blue) << y;

    // Back in the received-number field with the cursor where it was.
    EXPECT_EQ(con.screen.Window().x1, NumberFieldX1);
    EXPECT_EQ(con.screen.Window().x2, NumberFieldX2);
    // The field starts at column 40, so cursor position 3, just after "12", is column 40 + 3 - 1 =
    // 42.
    EXPECT_EQ(con.screen.ScreenCursorX(), 42);
    EXPECT_EQ(con.screen.ScreenCursorY(), 21);
    EXPECT_EQ(Current(), BlueOnLightGray());

    // A partial call check paints the whole side panel over the help text.
    AddStation("K1ABC");
    TypeCall("K1");
    CheckPartialCall(con, st);
    // Row 10 held the wrapped "QSO", so blanks and a blue background here show that no help text
    // survives the check.
    EXPECT_EQ(Row(10, 58, 80), std::string(23, ' '));
    EXPECT_EQ(BackAt(73, 10), Blue);
}

// Each passing case has at least four characters, a letter, and a digit or a question mark; each
// failing case lacks at least one of these. "AB?C" passes without a digit, while "A/B/" fails
// because a slash does not count as one.
TEST(CallSignRule, PlausibleCalls) {
    struct Case {
        const char* call;
        bool passes;
    };
    const Case cases[] = {
        {"Q1AB", true},  {"K1ABC", true}, {"AB?C", true},  {"/1/A", true},      {"Q1ABCDEF", true},
        {"K1A", false},  {"Q1", false},   {"", false},     {"ABCDEFGH", false}, {"12345", false},
        {"????", false}, {"////", false}, {"1/2/", false}, {"A/B/", false},     {"Q1/", false},
    };
    for (const Case& c : cases) {
        // A fresh console for each case, since tones add up and a "CALL?" from an earlier case
        // would still be on the screen.
        HeadlessConsole con(2026, 12, 22, 10, 5, 0);
        auto st = std::make_unique<ContestState>();
        st->entry.CallField = c.call;
        EXPECT_EQ(CheckCallSign(con, *st), c.passes) << '"' << c.call << '"';
        EXPECT_EQ(con.ToneCount(), c.passes ? 0 : 1) << c.call;
        EXPECT_EQ(con.screen.RowText(21, 48, 52), c.passes ? "     " : "CALL?") << c.call;
    }
}

using CallAlert = EntryLineFixture;

TEST_F(CallAlert, FailedCallBeepsOnceShowsCallAndLeavesTheFieldsAlone) {
    TypeCall("K1A");
    // TypeCall left the call field active, so the number goes into the state and onto the screen
    // by hand before the second field is made active.
    st.entry.NumberField = "5";
    con.SetWindow(NumberFieldX1, StatusRow, NumberFieldX2, StatusRow);
    con.WriteText("5");
    st.entry.ActiveField = 2;
    st.entry.FieldCursor = 2;
    con.MoveCursor(2, 1);
    const std::string fields = Row(21, 4, 47);
    // The headless clock shows how much console time the check uses: the alert takes 100 ms, a
    // passing call none.
    const std::int64_t before = con.NowMs();

    EXPECT_FALSE(CheckCallSign(con, st));
    EXPECT_EQ(con.ToneCount(), 1);
    EXPECT_EQ(con.LastToneHz(), 880);
    EXPECT_EQ(con.NowMs() - before, 100);
    EXPECT_EQ(Row(21, 48, 52), "CALL?");
    for (int x = 48; x <= 52; ++x) {
        EXPECT_EQ(TextAt(x, 21), Red);
        EXPECT_EQ(BackAt(x, 21), LightGray);
    }
    // Columns 4 to 47, 48 to 52 and 53 to 55 together cover the whole status pane, so a stray
    // character anywhere in it fails the test.
    EXPECT_EQ(Row(21, 53, 55), "   ");
    EXPECT_EQ(Row(21, 4, 47), fields);
    EXPECT_EQ(st.entry.CallField, "K1A");
    EXPECT_EQ(st.entry.NumberField, "5");
    EXPECT_EQ(st.entry.ActiveField, 2);
    EXPECT_EQ(st.entry.FieldCursor, 2);
    EXPECT_EQ(con.screen.Window().x1, NumberFieldX1);
    EXPECT_EQ(con.screen.ScreenCursorX(), 41);
    EXPECT_EQ(con.screen.ScreenCursorY(), 21);
    EXPECT_EQ(Current(), BlueOnLightGray());
}

TEST_F(CallAlert, PassingCallDrawsNothing) {
    TypeCall("K1ABC");
    const std::string line = Row(21, 1, 80);
    const std::int64_t before = con.NowMs();
    EXPECT_TRUE(CheckCallSign(con, st));
    EXPECT_EQ(Row(21, 1, 80), line);
    EXPECT_EQ(con.ToneCount(), 0);
    EXPECT_EQ(con.NowMs(), before);
}

}  // namespace
}  // namespace talven::testing
