// Typing and editing in the two entry fields of the status line: the characters each
// takes, the cursor limits, the editing keys and the jumps between the fields.
#include <gtest/gtest.h>

#include "console/keys.h"
#include "scenario/harness.h"

namespace talven::testing {
namespace {

// Plays scripted keys into the call and number fields of screen row 21 and checks the stored text,
// the cursor and the cells on the screen. A test queues keys and callbacks on the console, and Run
// then plays them in that order, so checks after Run see the end state, while checks inside Do see
// the state between two keys. FieldCursor counts from 1 within the active field. The call starts
// at column 21 and the number at column 40, so the screen column is 20 or 39 plus FieldCursor.
constexpr int Row21 = 21;

// GoogleTest builds a new fixture for each test, so each one begins with its own scenario and the
// start-up input already queued ahead of its keys.
struct EntryLine : ::testing::Test {
    EntryLine() { sc.StartUp("Q1ABC", "0001"); }
    // Nine cells, the longest call the field holds. Blanks after the text are part of the result,
    // so leftovers of deleted characters show up in a comparison.
    std::string CallCells() const { return sc.Row(Row21, 21, 29); }
    // Seven cells although the number keeps four digits, because the cursor can travel on to the
    // seventh.
    std::string NumberCells() const { return sc.Row(Row21, 40, 46); }
    int CursorX() const { return sc.con.screen.ScreenCursorX(); }
    int CursorY() const { return sc.con.screen.ScreenCursorY(); }
    Scenario sc;
};

TEST_F(EntryLine, NinthLetterIsRefusedUntilTheCursorMovesBack) {
    sc.con.Type("ABCDEFGHI");
    sc.Run();
    EXPECT_EQ(sc.st().entry.CallField, "ABCDEFGH");
    EXPECT_EQ(sc.st().entry.FieldCursor, 9);
    EXPECT_EQ(CallCells(), "ABCDEFGH ");
    EXPECT_EQ(CursorX(), 29);
    EXPECT_EQ(CursorY(), Row21);
}

TEST_F(EntryLine, MovingBackGivesANinthCharacterThatStaysOnTheScreen) {
    // Left takes the cursor from 9 to 8, so Z is inserted before H and the call grows to nine
    // characters.
    sc.con.Type("ABCDEFGH").Extended(Left).Type("Z");
    sc.Run();
    EXPECT_EQ(sc.st().entry.CallField, "ABCDEFGZH");
    EXPECT_EQ(sc.st().entry.FieldCursor, 9);
    // The field's last column is written without scrolling the field blank, and the
    // status line beyond it is not touched.
    EXPECT_EQ(CallCells(), "ABCDEFGZH");
    EXPECT_EQ(sc.Row(Row21, 30, 30), " ");
    EXPECT_EQ(CursorX(), 29);
}

TEST_F(EntryLine, TypingIntoAFullCallDropsItsLastCharacter) {
    // Home and Y insert at the front of ABCDEFGZH. That would make ten characters, so the H at the
    // end falls off and the cursor advances to 2.
    sc.con.Type("ABCDEFGH").Extended(Left).Type("Z").Extended(Home).Type("Y");
    sc.Run();
    EXPECT_EQ(sc.st().entry.CallField, "YABCDEFGZ");
    EXPECT_EQ(sc.st().entry.FieldCursor, 2);
    EXPECT_EQ(CallCells(), "YABCDEFGZ");
    EXPECT_EQ(CursorX(), 22);
}

TEST_F(EntryLine, LowerCaseBecomesCapitalsAndQuestionMarkIsTakenInBothFields) {
    sc.con.Type("q?1a").Key(TabCode).Type("1?");
    sc.Run();
    EXPECT_EQ(sc.st().entry.CallField, "Q?1A");
    EXPECT_EQ(sc.st().entry.NumberField, "1?");
    EXPECT_EQ(CallCells(), "Q?1A     ");
    EXPECT_EQ(NumberCells(), "1?     ");
}

TEST_F(EntryLine, CallIsWrittenBlueOnLightGray) {
    sc.con.Type("Q1XYZ");
    sc.Run();
    EXPECT_EQ(sc.TextColourAt(21, Row21), Blue);
    EXPECT_EQ(sc.BackColourAt(21, Row21), LightGray);
}

// The fifth digit is not stored but still moves the cursor, from 5 to 6, which is column 39 + 6 =
// 45. Text length and cursor position therefore part ways in this field.
TEST_F(EntryLine, NumberKeepsFourDigitsWhileTheCursorGoesOnToColumnSeven) {
    sc.con.Type("Q1XYZ").Key(TabCode).Type("12345");
    sc.Run();
    EXPECT_EQ(sc.st().entry.NumberField, "1234");
    EXPECT_EQ(sc.st().entry.FieldCursor, 6);
    EXPECT_EQ(CursorX(), 45);
    EXPECT_EQ(NumberCells(), "1234   ");
}

TEST_F(EntryLine, SixthDigitMovesTheCursorToSevenAndASeventhIsIgnored) {
    sc.con.Type("Q1XYZ").Key(TabCode).Type("123456");
    sc.Run();
    EXPECT_EQ(sc.st().entry.FieldCursor, 7);
    EXPECT_EQ(CursorX(), 46);

    // A separate scenario repeats the keys with one digit more, since the first script has already
    // been run to its end.
    Scenario more;
    more.StartUp("Q1ABC", "0001").Type("Q1XYZ").Key(TabCode).Type("1234567");
    more.Run();
    EXPECT_EQ(more.st().entry.NumberField, "1234");
    EXPECT_EQ(more.st().entry.FieldCursor, 7);
}

// Each Backspace moves the cursor back one place and deletes only if a digit stands there. From 7
// the first two steps pass the empty places 6 and 5, and the third removes the 4 and leaves the
// cursor at 4.
TEST_F(EntryLine, BackspaceFromColumnSevenDeletesNothingAtFirst) {
    sc.con.Type("Q1XYZ").Key(TabCode).Type("123456").Key(BackspaceCode).Key(BackspaceCode);
    sc.Run();
    EXPECT_EQ(sc.st().entry.NumberField, "1234");
    EXPECT_EQ(sc.st().entry.FieldCursor, 5);

    Scenario more;
    more.StartUp("Q1ABC", "0001").Type("Q1XYZ").Key(TabCode).Type("123456");
    more.con.Key(BackspaceCode).Key(BackspaceCode).Key(BackspaceCode);
    more.Run();
    EXPECT_EQ(more.st().entry.NumberField, "123");
    EXPECT_EQ(more.st().entry.FieldCursor, 4);
    EXPECT_EQ(more.Row(Row21, 40, 46), "123    ");
}

// A refused character does not move the cursor, unlike a digit too many: after 1A/2 it stands at
// 3, just behind the two digits kept.
TEST_F(EntryLine, LettersAndSlashAreIgnoredInTheNumberField) {
    sc.con.Type("Q1XYZ").Key(TabCode).Type("1A/2");
    sc.Run();
    EXPECT_EQ(sc.st().entry.NumberField, "12");
    EXPECT_EQ(sc.st().entry.FieldCursor, 3);
}

TEST_F(EntryLine, BackspaceInAnEmptyNumberGoesToTheEndOfTheCall) {
    sc.con.Type("Q1XYZ").Key(TabCode).Key(BackspaceCode);
    sc.Run();
    EXPECT_EQ(sc.st().entry.ActiveField, 1);
    // One past the five characters of the call, so typing can go on at its end.
    EXPECT_EQ(sc.st().entry.FieldCursor, 6);
    EXPECT_EQ(CursorX(), 26);
    EXPECT_EQ(CallCells(), "Q1XYZ    ");
}

TEST_F(EntryLine, BackspaceInTheCallDeletesBeforeTheCursorAndErasesTheOldLastCell) {
    // Left puts the cursor on Z at 5, so Backspace removes the Y before it. Z moves to column 24,
    // and column 25, where it stood, must be blanked.
    sc.con.Type("Q1XYZ").Extended(Left).Key(BackspaceCode);
    sc.Run();
    EXPECT_EQ(sc.st().entry.CallField, "Q1XZ");
    EXPECT_EQ(sc.st().entry.FieldCursor, 4);
    EXPECT_EQ(CallCells(), "Q1XZ     ");
    EXPECT_EQ(CursorX(), 24);
}

TEST_F(EntryLine, BackspaceAtTheStartOfTheCallDoesNothing) {
    sc.con.Type("Q1").Extended(Home).Key(BackspaceCode);
    sc.Run();
    EXPECT_EQ(sc.st().entry.CallField, "Q1");
    EXPECT_EQ(sc.st().entry.FieldCursor, 1);
}

TEST_F(EntryLine, BackspaceLeavingOneCharacterBlanksTheSidePanel) {
    sc.con.Type("Q1");
    // Paints the panel by hand so that its clearing can be seen. The callback leaves the window
    // and the green background set, so the Backspace that follows starts from the panel's settings
    // and not the entry line's.
    sc.con.Do([&] {
        sc.con.SetWindow(58, 2, 80, 20);
        sc.con.SetBackColour(Green);
        sc.con.WriteText("LISTED");
    });
    sc.con.Key(BackspaceCode);
    sc.Run();
    // One character, Q, is left in the call. The text is gone and both opposite corners are blue,
    // which shows that the whole panel was cleared and not just the written cells.
    EXPECT_EQ(sc.Row(2, 58, 63), "      ");
    EXPECT_EQ(sc.BackColourAt(58, 2), Blue);
    EXPECT_EQ(sc.BackColourAt(80, 20), Blue);
    EXPECT_EQ(sc.BackColourAt(21, Row21), LightGray);
}

TEST_F(EntryLine, DelRemovesTheCharacterUnderTheCursorAndNothingAfterTheCall) {
    // Home and Right put the cursor on the 1 at place 2. Del closes the gap from the right and
    // leaves the cursor where it is.
    sc.con.Type("Q1XYZ").Extended(Home).Extended(Right).Extended(Del);
    sc.Run();
    EXPECT_EQ(sc.st().entry.CallField, "QXYZ");
    EXPECT_EQ(sc.st().entry.FieldCursor, 2);
    EXPECT_EQ(CallCells(), "QXYZ     ");
    EXPECT_EQ(CursorX(), 22);

    // Here the cursor stands behind the last character, so there is nothing under it to delete.
    Scenario after;
    after.StartUp("Q1ABC", "0001").Type("Q1XYZ").Extended(Del);
    after.Run();
    EXPECT_EQ(after.st().entry.CallField, "Q1XYZ");
}

TEST_F(EntryLine, DelAfterANineCharacterCallKeepsItOnTheScreen) {
    // End after nine characters gives cursor 10, which is column 30, one cell outside the field.
    // Del there must neither disturb the call nor change that cell.
    sc.con.Type("ABCDEFGH").Extended(Left).Type("Z").Extended(End).Extended(Del);
    sc.Run();
    EXPECT_EQ(sc.st().entry.CallField, "ABCDEFGZH");
    EXPECT_EQ(sc.st().entry.FieldCursor, 10);
    EXPECT_EQ(CallCells(), "ABCDEFGZH");
    EXPECT_EQ(sc.Row(Row21, 30, 30), " ");
    EXPECT_EQ(sc.BackColourAt(30, Row21), LightGray);
}

TEST_F(EntryLine, DelInTheNumberField) {
    sc.con.Type("Q1XYZ").Key(TabCode).Type("1234").Extended(Home).Extended(Del);
    sc.Run();
    EXPECT_EQ(sc.st().entry.NumberField, "234");
    EXPECT_EQ(NumberCells(), "234    ");
    EXPECT_EQ(CursorX(), 40);
}

TEST_F(EntryLine, CursorKeysStopAtTheFieldEnds) {
    sc.con.Type("Q1XYZ").Extended(Right).Extended(Right);
    // Checked in the middle of the script, because the keys that follow move the cursor away
    // again.
    sc.con.Do([&] { EXPECT_EQ(sc.st().entry.FieldCursor, 6); });
    sc.con.Extended(Home).Extended(Left);
    sc.con.Do([&] {
        EXPECT_EQ(sc.st().entry.FieldCursor, 1);
        EXPECT_EQ(CursorX(), 21);
    });
    sc.con.Extended(Right).Extended(Right);
    sc.con.Do([&] { EXPECT_EQ(CursorX(), 23); });
    sc.con.Extended(End);
    sc.Run();
    EXPECT_EQ(sc.st().entry.FieldCursor, 6);
    EXPECT_EQ(CursorX(), 26);
    EXPECT_EQ(CursorY(), Row21);
}

TEST_F(EntryLine, CursorKeysInTheNumberField) {
    // Right stops just behind the typed digits, at 3. The places up to 7 are reached by typing,
    // not by the cursor keys.
    sc.con.Type("Q1XYZ").Key(TabCode).Type("12").Extended(Right);
    sc.con.Do([&] { EXPECT_EQ(sc.st().entry.FieldCursor, 3); });
    sc.con.Extended(Home).Extended(Right);
    sc.con.Do([&] { EXPECT_EQ(CursorX(), 41); });
    sc.con.Extended(End);
    sc.Run();
    EXPECT_EQ(sc.st().entry.FieldCursor, 3);
    EXPECT_EQ(CursorX(), 42);
}

TEST_F(EntryLine, TabAndSpaceSwitchFieldsWithTheCursorAfterTheText) {
    // Space acts as a field switch and is not stored in either field. Each switch puts the cursor
    // behind the text of the field entered: 39 + 3 = 42 for 59, and 20 + 6 = 26 for Q1XYZ.
    sc.con.Type("Q1XYZ").Key(' ').Type("59");
    sc.con.Do([&] {
        EXPECT_EQ(sc.st().entry.ActiveField, 2);
        EXPECT_EQ(CursorX(), 42);
    });
    sc.con.Key(TabCode);
    sc.con.Do([&] {
        EXPECT_EQ(sc.st().entry.ActiveField, 1);
        EXPECT_EQ(sc.st().entry.FieldCursor, 6);
        EXPECT_EQ(CursorX(), 26);
    });
    sc.con.Key(' ');
    sc.Run();
    EXPECT_EQ(sc.st().entry.ActiveField, 2);
    EXPECT_EQ(sc.st().entry.FieldCursor, 3);
    EXPECT_EQ(CursorX(), 42);
    EXPECT_EQ(sc.st().entry.CallField, "Q1XYZ");
    EXPECT_EQ(sc.st().entry.NumberField, "59");
}

TEST_F(EntryLine, ApostropheJumpsToTheEndOfTheCall) {
    sc.con.Type("Q1XYZ").Key(TabCode).Type("59").Key('\'');
    sc.Run();
    EXPECT_EQ(sc.st().entry.ActiveField, 1);
    EXPECT_EQ(sc.st().entry.FieldCursor, 6);
    EXPECT_EQ(CursorX(), 26);
    EXPECT_EQ(sc.st().entry.NumberField, "59");
}

TEST_F(EntryLine, EscInTheCallClearsItTheSidePanelAndTheAlertArea) {
    sc.con.Type("Q1XYZ");
    sc.con.Do([&] {
        // No tour banner stands (a first start shows one), only a "CALL?" alert.
        sc.st().entry.NewTourShown = 0;
        // The alert area spans columns 46 to 55 and so shares column 46 with the last cell of the
        // number field.
        sc.con.SetWindow(46, Row21, 55, Row21);
        sc.con.ClearWindow();
        sc.con.SetWindow(48, Row21, 54, Row21);
        sc.con.WriteText("CALL?");
        sc.con.SetWindow(58, 2, 80, 20);
        sc.con.SetBackColour(Green);
        sc.con.ClearWindow();
        sc.con.SetBackColour(LightGray);
        // Puts the window on the number field, with the background light gray again, before the
        // script goes on with Tab.
        sc.con.SetWindow(40, Row21, 46, Row21);
    });
    // The apostrophe returns to the call first, because Esc clears the active field only. The 59
    // typed before it has to survive.
    sc.con.Key(TabCode).Type("59").Key('\'').Key(EscCode);
    sc.Run();
    EXPECT_EQ(sc.st().entry.CallField, "");
    EXPECT_EQ(sc.st().entry.FieldCursor, 1);
    EXPECT_EQ(sc.st().entry.NumberField, "59");
    EXPECT_EQ(CallCells(), "         ");
    EXPECT_EQ(sc.Row(Row21, 46, 55), "          ");
    EXPECT_EQ(sc.BackColourAt(48, Row21), LightGray);
    EXPECT_EQ(sc.BackColourAt(58, 2), Blue);
    EXPECT_EQ(sc.BackColourAt(80, 20), Blue);
    EXPECT_EQ(CursorX(), 21);
}

TEST_F(EntryLine, EscLeavesTheTourBannerStanding) {
    sc.con.Do([&] {
        // With this flag set, Esc still empties the call but must leave columns 46 to 54 alone;
        // with 0 it blanks the alert area.
        sc.st().entry.NewTourShown = 1;
        sc.con.SetWindow(46, Row21, 55, Row21);
        sc.con.WriteText(" NEW TOUR");
    });
    sc.con.Type("Q1XYZ").Key(EscCode);
    sc.Run();
    EXPECT_EQ(sc.Row(Row21, 46, 54), " NEW TOUR");
    EXPECT_EQ(sc.st().entry.CallField, "");
}

TEST_F(EntryLine, EscInTheNumberClearsOnlyTheNumber) {
    sc.con.Type("Q1XYZ").Key(TabCode).Type("599").Key(EscCode);
    sc.Run();
    EXPECT_EQ(sc.st().entry.NumberField, "");
    EXPECT_EQ(sc.st().entry.CallField, "Q1XYZ");
    EXPECT_EQ(sc.st().entry.ActiveField, 2);
    EXPECT_EQ(sc.st().entry.FieldCursor, 1);
    EXPECT_EQ(NumberCells(), "       ");
    EXPECT_EQ(CursorX(), 40);
}

TEST_F(EntryLine, AltHSwitchesHelpAndEscKeepsItOn) {
    sc.con.Extended(AltH);
    sc.con.Do([&] { EXPECT_EQ(sc.st().entry.HelpShown, 1); });
    sc.con.Key(EscCode);
    sc.con.Do([&] {
        EXPECT_EQ(sc.st().entry.HelpShown, 1);
        // Stands in for help text, and also moves the screen cursor into the panel. The second
        // Alt-H has to clear the panel and bring the cursor back to column 21 of the entry line.
        sc.con.SetWindow(58, 2, 80, 20);
        sc.con.SetBackColour(LightGray);
        sc.con.WriteText("HELP");
    });
    sc.con.Extended(AltH);
    sc.Run();
    EXPECT_EQ(sc.st().entry.HelpShown, 0);
    EXPECT_EQ(sc.Row(2, 58, 61), "    ");
    EXPECT_EQ(sc.BackColourAt(58, 2), Blue);
    EXPECT_EQ(sc.BackColourAt(80, 20), Blue);
    EXPECT_EQ(CursorX(), 21);
    EXPECT_EQ(CursorY(), Row21);
}

TEST_F(EntryLine, AltWDropsTheHalfTypedQso) {
    sc.con.Type("Q1XYZ").Key(TabCode).Type("59").Extended(AltW);
    sc.Run();
    EXPECT_EQ(sc.st().entry.CallField, "");
    EXPECT_EQ(sc.st().entry.NumberField, "");
    EXPECT_EQ(sc.st().entry.ActiveField, 1);
    // The entry is dropped and not logged: no QSO is counted, and the call does not appear in the
    // log file.
    EXPECT_EQ(sc.st().contest.Totals.QSOs, 0);
    EXPECT_EQ(CallCells(), "         ");
    EXPECT_EQ(NumberCells(), "       ");
    EXPECT_EQ(sc.ReadFile("Q1ABC.all").find("Q1XYZ"), std::string::npos);
}

TEST_F(EntryLine, UnlistedKeysChangeNothing) {
    // The cursor at 4, behind three characters, shows that neither the four signs nor the three
    // extended keys moved it, and the loop state shows that none of them ended the reading of
    // keys.
    sc.con.Type("Q1X").Type(";=@!").Extended(Up).Extended(PgDn).Extended(CtrlHome);
    sc.Run();
    EXPECT_EQ(sc.st().entry.CallField, "Q1X");
    EXPECT_EQ(sc.st().entry.FieldCursor, 4);
    EXPECT_EQ(sc.st().entry.LoopState, KeepReading);
}

}  // namespace
}  // namespace talven::testing
