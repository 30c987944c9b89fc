// The screen model's window, cursor, colour, wrap and scroll rules.
#include <gtest/gtest.h>

#include "console/screen_model.h"

namespace talven {
namespace {

// Drives a text screen held in memory, with no terminal. SetWindow takes screen coordinates, while
// the cursor counts from 1 inside the window; RowText and At read back in screen coordinates.
// Writing the last column moves on at once, to the next row or, from the last row, by scrolling
// the window. Here the window is five columns wide, so E already takes the cursor to column 1 of
// row 2.
TEST(ScreenModel, WriteInLastColumnWrapsToNextRow) {
    ScreenModel s;
    s.SetWindow(10, 5, 14, 7);
    s.WriteText("ABCDE");
    EXPECT_EQ(s.CursorColumn(), 1);
    EXPECT_EQ(s.CursorRow(), 2);
    s.WriteText("F");
    EXPECT_EQ(s.RowText(5, 10, 14), "ABCDE");
    EXPECT_EQ(s.RowText(6, 10, 14), "F    ");
}

TEST(ScreenModel, WriteInLastColumnOfLastRowScrollsTheWindowOnly) {
    ScreenModel s;
    s.SetWindow(1, 1, 80, 25);
    s.WriteText("outside");
    s.SetWindow(10, 5, 12, 6);
    s.SetBackColour(Blue);
    // ABC fills row 5 and DEF row 6. The F lands in the last cell, so DEF moves up, ABC is lost
    // and the new row takes the current background.
    s.WriteText("ABCDEF");  // fills both rows; the last write scrolls
    EXPECT_EQ(s.RowText(5, 10, 12), "DEF");
    EXPECT_EQ(s.RowText(6, 10, 12), "   ");
    EXPECT_EQ(s.At(10, 6).attr.back(), Blue);
    EXPECT_EQ(s.CursorRow(), 2);
    EXPECT_EQ(s.CursorColumn(), 1);
    EXPECT_EQ(s.RowText(1, 1, 7), "outside");
}

TEST(ScreenModel, OneRowWindowIsBlankedByAWriteInItsLastColumn) {
    ScreenModel s;
    s.SetWindow(40, 21, 43, 21);
    s.WriteText("1234");
    EXPECT_EQ(s.RowText(21, 40, 43), "    ");
    s.WriteText("12");
    EXPECT_EQ(s.RowText(21, 40, 43), "12  ");
}

TEST(ScreenModel, NewLineOnLastRowScrolls) {
    ScreenModel s;
    s.SetWindow(1, 1, 3, 2);
    s.WriteText("ab");
    s.NewLine();
    s.WriteText("cd");
    s.NewLine();
    EXPECT_EQ(s.RowText(1, 1, 3), "cd ");
    EXPECT_EQ(s.RowText(2, 1, 3), "   ");
}

TEST(ScreenModel, BadWindowAndOutsideCursorAreIgnored) {
    ScreenModel s;
    s.SetWindow(5, 5, 10, 10);
    s.MoveCursor(3, 3);
    // Each window breaks a single rule of the 80 by 25 screen: column 0, left beyond right, column
    // 81, top below bottom, row 26. The earlier window and cursor stay.
    for (auto [x1, y1, x2, y2] : {std::array{0, 1, 5, 5}, {6, 1, 5, 5}, {1, 1, 81, 5}, {1, 3, 5, 2}, {1, 1, 5, 26}}) {
        s.SetWindow(x1, y1, x2, y2);
        EXPECT_EQ(s.Window().x1, 5);
        EXPECT_EQ(s.CursorColumn(), 3);
    }
    for (auto [x, y] : {std::pair{0, 1}, {7, 1}, {1, 0}, {1, 7}}) {
        s.MoveCursor(x, y);
        EXPECT_EQ(s.CursorColumn(), 3);
        EXPECT_EQ(s.CursorRow(), 3);
    }
    s.MoveCursor(6, 6);
    // Window column 6, with the window starting at screen column 5, is 5 + 6 - 1 = 10.
    EXPECT_EQ(s.ScreenCursorX(), 10);
    EXPECT_EQ(s.ScreenCursorY(), 10);
}

TEST(ScreenModel, ColoursAboveTheirRangeWrapAndBlink) {
    ScreenModel s;
    s.SetTextColour(Yellow + BlinkColour);
    s.SetBackColour(12);  // 12 mod 8 = Red
    s.WriteChar('x');
    Attribute a = s.At(1, 1).attr;
    EXPECT_EQ(a.text(), Yellow);
    EXPECT_TRUE(a.blink());
    EXPECT_EQ(a.back(), Red);
    // A colour without the blink part ends the blinking and leaves the background alone.
    s.SetTextColour(White);
    EXPECT_FALSE(s.CurrentAttribute().blink());
    EXPECT_EQ(s.CurrentAttribute().back(), Red);
}

TEST(ScreenModel, EveryByteIsAGlyphNeverAControl) {
    ScreenModel s;
    s.WriteText(std::string("\x07\x08\r\n\x1b\x7f", 6));
    EXPECT_EQ(s.RowText(1, 1, 6), std::string("\x07\x08\r\n\x1b\x7f", 6));
    EXPECT_EQ(s.CursorColumn(), 7);
}

TEST(ScreenModel, WriteNumberRightAlignsInAtLeastItsWidth) {
    ScreenModel s;
    s.WriteNumber(42, 5);
    // Six digits do not fit a width of 3 and are written in full: five columns plus six make the
    // eleven read back.
    s.WriteNumber(123456, 3);
    EXPECT_EQ(s.RowText(1, 1, 11), "   42123456");
}

}  // namespace
}  // namespace talven
