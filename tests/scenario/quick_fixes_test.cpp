// Overtyping the number to send in the status line.
#include <functional>
#include <gtest/gtest.h>

#include "core/logging.h"
#include "edit/quick_fixes.h"
#include "scenario/edit_bench.h"

namespace talven::testing {
namespace {

// Scripts keystrokes into a headless console, runs EditSentNumber on a contest state that holds a
// four-digit number, then checks the state, the status line and the cursor. The keys are queued
// before Run, and callbacks queued between them look at the screen while the editing is still
// going on. The last test passes the edited number on to NextSentNumber, which joins it with the
// relay digits of a later QSO.
TEST(EditSentNumber, OvertypesTheFourCharactersAndNothingElse) {
    struct Case {
        const char* name;
        std::function<void(HeadlessConsole&)> keys;
        const char* result;
    };
    // Each case starts from 1234 with the cursor on the first digit. Typing 56 leaves the cursor
    // on the third, so Backspace then 7 replaces the 6 and gives 5734. End goes one place past the
    // last digit, so Left then 9 changes the 4.
    const Case cases[] = {
        {"two digits, Enter", [](HeadlessConsole& c) { c.Type("56").Key(EnterCode); }, "5634"},
        {"Backspace only moves", [](HeadlessConsole& c) { c.Type("56").Key(BackspaceCode).Type("7").Key(EnterCode); },
         "5734"},
        {"Esc keeps the digits", [](HeadlessConsole& c) { c.Type("56").Key(EscCode); }, "5634"},
        {"a fifth digit is ignored", [](HeadlessConsole& c) { c.Type("98765").Key(EnterCode); }, "9876"},
        {"End and Left", [](HeadlessConsole& c) { c.Extended(End).Extended(Left).Type("9").Key(EnterCode); }, "1239"},
        {"Right stops after the last digit",
         [](HeadlessConsole& c) {
             // Six steps are more than the four digits allow, so the 9 that follows has no digit
             // to replace.
             for (int i = 0; i < 6; ++i) c.Extended(Right);
             c.Type("9").Key(EnterCode);
         },
         "1234"},
        {"Home", [](HeadlessConsole& c) { c.Type("5").Extended(Home).Type("7").Key(EnterCode); }, "7234"},
        {"Left stops at the first digit",
         [](HeadlessConsole& c) { c.Extended(Left).Key(BackspaceCode).Type("8").Extended(Ins); }, "8234"},
        {"Alt+Ins ends", [](HeadlessConsole& c) { c.Type("5").Extended(AltIns); }, "5234"},
        {"an extended key's scan code is no digit", [](HeadlessConsole& c) { c.Extended(AltB).Key(EnterCode); },
         "1234"},
        {"other characters are ignored", [](HeadlessConsole& c) { c.Type("a-").Key(EnterCode); }, "1234"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EditBench b;
        b.st.contest.SentNumber = "1234";
        b.st.contest.RelayDigits = "12";
        test.keys(b.con);
        b.Run([&] { EditSentNumber(b.lg.con, b.lg.st, b.lg.dir, b.lg.details); });
        EXPECT_TRUE(b.con.ScriptDone());
        EXPECT_EQ(b.st.contest.SentNumber, test.result);
        // The relay digits must follow the first two characters of the edited number: 5634 leaves
        // 56.
        EXPECT_EQ(b.st.contest.RelayDigits, std::string(test.result, 2));
        // Reads one column beyond the four digits, where a fifth digit let through would show.
        EXPECT_EQ(b.Row(21, 32, 36), std::string(test.result) + " ");
        EXPECT_EQ(b.AttrAt(32, 21).text(), Blue);
    }
}

TEST(EditSentNumber, ShowsTheDigitsInRedAndReturnsToTheActiveField) {
    EditBench b;
    b.st.contest.SentNumber = "1234";
    b.st.entry.ActiveField = 2;
    b.st.entry.FieldCursor = 3;
    int colourWhileEditing = -1;
    int cursorWhileEditing = 0;
    b.con.Type("5").Do([&] {
        colourWhileEditing = b.AttrAt(32, 21).text();
        cursorWhileEditing = b.con.screen.ScreenCursorX();
    });
    b.con.Key(EnterCode);
    b.Run([&] { EditSentNumber(b.lg.con, b.lg.st, b.lg.dir, b.lg.details); });
    EXPECT_EQ(colourWhileEditing, Red);
    // One digit typed moves the cursor from column 32 to 33.
    EXPECT_EQ(cursorWhileEditing, 33);
    EXPECT_EQ(b.con.screen.ScreenCursorX(), 42);
    EXPECT_EQ(b.con.screen.ScreenCursorY(), 21);
}

TEST(EditSentNumber, AltXAsksToQuitAndNGoesBackToTheEditing) {
    EditBench b;
    b.st.contest.SentNumber = "1234";
    std::string prompt;
    int colourAfter = -1;
    // The first callback reads the prompt before the answer, the second the digits after it.
    b.con.Extended(AltX).Do([&] { prompt = b.Row(22, 10, 46); }).Type("n").Do([&] {
        colourAfter = b.AttrAt(32, 21).text();
    });
    b.con.Type("9").Key(EnterCode);
    b.Run([&] { EditSentNumber(b.lg.con, b.lg.st, b.lg.dir, b.lg.details); });
    EXPECT_FALSE(b.exit.has_value());
    EXPECT_EQ(prompt, "   Do you really want to quit?  (Y/N)");
    EXPECT_EQ(colourAfter, Red);
    // The 9 replaces the first digit, so the prompt left the cursor where it was.
    EXPECT_EQ(b.st.contest.SentNumber, "9234");
}

TEST(EditSentNumber, TheTypedOwnDigitsGoOutAfterTheNextRelayDigits) {
    EditBench b;
    b.st.contest.SentNumber = "1234";
    b.con.Type("56").Key(EnterCode);
    b.Run([&] { EditSentNumber(b.lg.con, b.lg.st, b.lg.dir, b.lg.details); });
    ASSERT_EQ(b.st.contest.SentNumber, "5634");
    // A QSO received as 0712 leaves its last two characters as the relay digits.
    b.st.contest.RelayDigits = "12";
    // The new relay digits 12 replace the leading 56, while the closing 34 stays.
    NextSentNumber(b.lg.con, b.lg.st);
    EXPECT_EQ(b.st.contest.SentNumber, "1234");
}

}  // namespace
}  // namespace talven::testing
