// The drawing primitives and the one-line editor on the headless console.
#include <gtest/gtest.h>
#include <string>

#include "console/headless_console.h"
#include "console/keys.h"
#include "screen/primitives.h"
#include "sys/program_exit.h"

namespace talven {
namespace {

// Runs the line editor and the drawing routines on a console without a screen, then reads the
// result from its screen model. A test queues its keys first and then starts the editor, which
// takes them until Enter ends it or the script runs dry and throws ScriptEnd. The value is edited
// in place, so it can be checked after either ending. The drawing tests need no keys and look only
// at the cells, the colours, the window and the cursor.
struct Primitives : ::testing::Test {
    HeadlessConsole con{2026, 12, 22, 10, 5, 0};

    // Edits value in the own-call field's place (42,7), eight characters at most; returns
    // whether Enter ended the editing before the keys ran out.
    bool Edit(Text<9>& value) {
        try {
            EditLine(con, 42, 7, 8, Blue, White, value);
            return true;
        } catch (const ScriptEnd&) {
            return false;
        }
    }
    // Nine columns for a field of eight characters: the ninth must be blank after the text, even
    // when the field is full.
    std::string Field() const { return con.screen.RowText(7, 42, 50); }
};

TEST_F(Primitives, EditLineTakesCallCharactersAndCapitals) {
    Text<9> value;
    con.Type("q1/ab c").Key(EnterCode);
    ASSERT_TRUE(Edit(value));
    EXPECT_EQ(value, "Q1/AB C");
    EXPECT_EQ(Field(), "Q1/AB C  ");
    EXPECT_EQ(con.screen.At(42, 7).attr.back(), Blue);
    EXPECT_EQ(con.screen.At(42, 7).attr.text(), White);
}

TEST_F(Primitives, EditLineIgnoresPunctuationOtherThanTheSlash) {
    Text<9> value;
    con.Type("Q-1.A:B,").Key(EnterCode);
    ASSERT_TRUE(Edit(value));
    EXPECT_EQ(value, "Q1AB");
}

// Enter on an empty field is ignored, so the editor reads on until the script ends and Edit
// returns false.
TEST_F(Primitives, EditLineNeedsATextBeforeEnterEndsIt) {
    Text<9> value;
    con.Key(EnterCode);
    EXPECT_FALSE(Edit(value));

    Text<9> typed("Q1ABC");
    // Esc empties the field, which is why the Enter after it no longer ends the editing, as it
    // would have with Q1ABC.
    con.Key(EscCode).Key(EnterCode);
    EXPECT_FALSE(Edit(typed));
    EXPECT_EQ(typed, "");
    EXPECT_EQ(Field(), "         ");

    Text<9> one;
    con.Type("K").Key(EnterCode);
    EXPECT_TRUE(Edit(one));
    EXPECT_EQ(one, "K");
}

// The cursor starts behind the text. Left and B turn Q1AC into Q1ABC, and Home and XYZ make it
// XYZQ1ABC, which fills the field.
TEST_F(Primitives, EditLineInsertsAtTheCursorAndAFullFieldTakesNothing) {
    Text<9> value("Q1AC");
    con.Extended(Left).Type("B");     // inserted before the C, not at the end
    con.Extended(Home).Type("XYZW");  // the W finds the field full at eight
    // A full field refuses a character in the middle as well: the 7 neither replaces one nor
    // pushes the last one out.
    con.Extended(Left).Type("7").Key(EnterCode);
    ASSERT_TRUE(Edit(value));
    EXPECT_EQ(value, "XYZQ1ABC");
    EXPECT_EQ(Field(), "XYZQ1ABC ");
}

// The cursor column counts from 1, so behind the five characters of Q1ABC it is 6. Keys that would
// pass either end do nothing: after Home, Left stays at 1 and two Rights reach 3. Del removes the
// character under the cursor, and Up, F12 and Tab are ignored.
TEST_F(Primitives, EditLineCursorAndDeletionKeys) {
    struct Case {
        const char* start;
        std::function<void(HeadlessConsole&)> keys;
        const char* result;
        int cursor;  // window column after the keys
    } cases[] = {
        {"Q1ABC", [](HeadlessConsole& c) { c.Key(BackspaceCode); }, "Q1AB", 5},
        {"Q1ABC", [](HeadlessConsole& c) { c.Extended(Home).Key(BackspaceCode); }, "Q1ABC", 1},
        {"Q1ABC", [](HeadlessConsole& c) { c.Extended(Home).Extended(Del); }, "1ABC", 1},
        {"Q1ABC", [](HeadlessConsole& c) { c.Extended(Del); }, "Q1ABC", 6},
        {"Q1ABC", [](HeadlessConsole& c) { c.Extended(Home).Extended(Left).Extended(Right).Extended(Right); }, "Q1ABC",
         3},
        {"Q1ABC", [](HeadlessConsole& c) { c.Extended(Right).Extended(Right); }, "Q1ABC", 6},
        {"Q1ABC", [](HeadlessConsole& c) { c.Extended(Home).Extended(End); }, "Q1ABC", 6},
        {"Q1ABC", [](HeadlessConsole& c) { c.Extended(Up).Extended(F12).Key(TabCode); }, "Q1ABC", 6},
    };
    for (const Case& c : cases) {
        // A console of its own for each row, so neither keys nor screen carry over.
        HeadlessConsole console(2026, 12, 22, 10, 5, 0);
        Text<9> value(c.start);
        c.keys(console);
        // No row presses Enter, so each ends with ScriptEnd, leaving the cursor where the last key
        // put it.
        try {
            EditLine(console, 42, 7, 8, Blue, White, value);
        } catch (const ScriptEnd&) {}
        EXPECT_EQ(value, c.result) << c.start;
        EXPECT_EQ(console.screen.CursorColumn(), c.cursor) << c.result;
        // Compared at the full width, so a deleted character must also be gone from the screen.
        EXPECT_EQ(console.screen.RowText(7, 42, 50), Fitted(c.result, 9)) << c.result;
    }
}

// The program ends by an exception that passes through the editor, not by a return. The screen is
// cleared to light gray on black beforehand, with the cursor at its top left corner.
TEST_F(Primitives, AltXInTheEditorEndsTheProgramOnAPlainScreen) {
    Text<9> value("Q1ABC");
    con.Extended(AltX);
    try {
        EditLine(con, 42, 7, 8, Blue, White, value);
        // Reached only if the editor returns as though Enter had been pressed.
        FAIL() << "the editing went on";
    } catch (const ProgramExit& end) {
        EXPECT_EQ(end.code, 0);
    }
    EXPECT_EQ(con.screen.RowText(7), std::string(80, ' '));
    EXPECT_EQ(con.screen.At(42, 7).attr.back(), Black);
    EXPECT_EQ(con.screen.At(42, 7).attr.text(), LightGray);
    EXPECT_EQ(con.screen.ScreenCursorX(), 1);
    EXPECT_EQ(con.screen.ScreenCursorY(), 1);
}

TEST_F(Primitives, FrameCornersAndEdgesAndTheLaterFrameWinsASharedColumn) {
    OpenPane(con, 1, 1, 80, 25, Blue, LightGray);
    DrawFrame(con, 3, 2, 8, 5, LightGray);
    DrawFrame(con, 8, 2, 12, 5, Yellow);
    const ScreenModel& s = con.screen;
    // Column 8 is the sixth character of the row. It repeats the left corner of column 3, because
    // the second frame is drawn over the right edge of the first.
    EXPECT_EQ(s.RowText(2, 3, 12), "\xC9\xCD\xCD\xCD\xCD\xC9\xCD\xCD\xCD\xB8");
    EXPECT_EQ(s.RowText(3, 3, 12), "\xBA    \xBA   \xB3");
    EXPECT_EQ(s.RowText(4, 3, 12), "\xBA    \xBA   \xB3");
    EXPECT_EQ(s.RowText(5, 3, 12), "\xD3\xC4\xC4\xC4\xC4\xD3\xC4\xC4\xC4\xD9");
    EXPECT_EQ(s.At(8, 3).attr.text(), Yellow);
    EXPECT_EQ(s.At(7, 3).attr.text(), LightGray);
    // DrawFrame is given only a text colour, and the blue of the pane stays behind its lines.
    EXPECT_EQ(s.At(4, 3).attr.back(), Blue);
    // The colour of the last frame stays set for whatever is written next.
    EXPECT_EQ(s.CurrentAttribute().text(), Yellow);
}

// The box opens two columns right of and one row below the position given, at 29,8, and runs to
// 43,10. The ten characters of the label lose their last one, and three blanks stand on either
// side of the nine left.
TEST_F(Primitives, LabelBoxCutsItsLabelToNineAndStaysCurrent) {
    LabelBox(con, "SENT  NR: ", 27, 7, LightGray, Blue);
    const ScreenModel& s = con.screen;
    EXPECT_EQ(s.RowText(8, 29, 43), "   SENT  NR:   ");
    EXPECT_EQ(s.RowText(9, 29, 43), std::string(15, ' '));
    EXPECT_EQ(s.At(32, 8).attr.text(), LightGray);
    EXPECT_EQ(s.At(43, 10).attr.back(), Blue);
    // The cells just outside the box, to its right and above it, must stay untouched.
    EXPECT_EQ(s.At(44, 8).attr.back(), Black);
    EXPECT_EQ(s.At(29, 7).attr.back(), Black);
    EXPECT_EQ(s.Window().x1, 29);
    EXPECT_EQ(s.Window().y2, 10);
    // The window stays open with the cursor right behind the label: 3 blanks and 9 characters put
    // it in column 13.
    EXPECT_EQ(s.CursorColumn(), 13);
}

}  // namespace
}  // namespace talven
