// The log editor: the list and the selection, the keys, applying and removing lines, and
// what is brought up to date when it is left.
#include <gtest/gtest.h>

#include "edit/editor.h"
#include "scenario/edit_bench.h"

namespace talven::testing {
namespace {

// The tests fill an `EditBench` log in memory, queue keys on its console and then run `EditLog`,
// so keys and `Do` callbacks must be queued before `Run`. When the keys end while the editor is
// still open, `ScriptEnd` breaks out of it and `Run` swallows that, which leaves the editor's
// screen and cursor to be checked. Where a leaving key is queued, `EditLog` returns normally, and
// the stored lines, the log file and the main screen can be checked as well. `NormaliseTime` and
// `CutWord` are also tested directly.
void Repeat(HeadlessConsole& con, std::uint8_t scan, int times) {
    for (int i = 0; i < times; ++i) con.Extended(scan);
}

// Puts the cursor on the first character of the call in the edit line.
void ToCall(HeadlessConsole& con) {
    con.Extended(Home);
    // Home goes to screen column 8, the first of the edit line; 13 steps right is column 21, where
    // the call begins.
    Repeat(con, Right, 13);
}

// QSO i gets call K, time 10: and received number 07, each followed by i in two digits, so a row
// or a stored line tells which QSO it holds. The number also serves as the minute, so count should
// stay below 60.
void AddNumbered(EditBench& b, int count) {
    for (int i = 1; i <= count; ++i) {
        std::string call = "K" + TwoDigits(i);
        b.Add("14 ", "10:" + TwoDigits(i), call, "0001", "07" + TwoDigits(i));
    }
}

// The editor lists five QSOs on rows 16 to 20, and the cursor's row is the selected one.
int CursorRow(const EditBench& b) { return b.con.screen.ScreenCursorY(); }

TEST(EditLog, WithThreeQsosTheFirstRowsAreBlankAndTheLastIsSelected) {
    EditBench b;
    b.Add("14 ", "10:05", "K1AA");
    b.Add("14 ", "10:06", "K2BB");
    b.Add("14 ", "10:07", "K3CC");
    // No keys are queued, so the script ends at the editor's first read and the opening screen
    // remains.
    b.Run([&] { EditLog(b.lg.con, b.lg.st, b.lg.dir); });

    EXPECT_EQ(b.Row(15, 4, 16), " LOG EDITION:");
    EXPECT_EQ(b.AttrAt(4, 15).back(), Cyan);
    EXPECT_EQ(b.AttrAt(5, 15).text(), White);
    EXPECT_EQ(b.Row(16, 5, 55), std::string(51, ' '));
    EXPECT_EQ(b.Row(17, 5, 55), std::string(51, ' '));
    EXPECT_EQ(b.AttrAt(30, 17).back(), Cyan);
    EXPECT_EQ(b.Row(18, 5, 55), "   14  10:05    K1AA       0001    0712    1       ");
    EXPECT_EQ(b.Row(20, 8, 48), "14  10:07    K3CC       0001    0712    1");
    // Column 44 is just behind the received number, which takes columns 40 to 43.
    EXPECT_EQ(b.con.screen.ScreenCursorX(), 44);
    EXPECT_EQ(CursorRow(b), 20);
}

TEST(EditLog, UpStopsAtTheFirstQso) {
    EditBench b;
    b.Add("14 ", "10:05", "K1AA");
    b.Add("14 ", "10:06", "K2BB");
    b.Add("14 ", "10:07", "K3CC");
    // Two steps reach QSO 1 on row 18; the other two must not enter the blank rows 16 and 17.
    Repeat(b.con, Up, 4);
    b.Run([&] { EditLog(b.lg.con, b.lg.st, b.lg.dir); });
    EXPECT_EQ(CursorRow(b), 18);
    EXPECT_EQ(b.Row(18, 8, 24), "14  10:05    K1AA");
}

TEST(EditLog, PagesMoveTheWindowByFiveWithinTheLog) {
    EditBench b;
    AddNumbered(b, 12);
    std::vector<std::string> shown;
    auto top = [&] { shown.push_back(b.Row(16, 21, 23)); };
    b.con.Do(top);
    // The first row shows QSO 8 of 12 at the start. PgUp goes to 3, then to 1 instead of -2, and
    // stays there; PgDn goes to 6, then to 8 instead of 11, which keeps five QSOs in view.
    for (std::uint8_t scan : {PgUp, PgUp, PgUp, PgDn, PgDn}) b.con.Extended(scan).Do(top);
    b.Run([&] { EditLog(b.lg.con, b.lg.st, b.lg.dir); });
    EXPECT_EQ(shown, (std::vector<std::string>{"K08", "K03", "K01", "K01", "K06", "K08"}));
}

TEST(EditLog, CtrlHomeAndCtrlEnd) {
    EditBench few;
    AddNumbered(few, 4);
    // With fewer than five QSOs, Ctrl+Home leaves the selection on row 19, where Up put it,
    // although QSO 1 is on row 17.
    few.con.Extended(Up).Extended(CtrlHome);
    few.Run([&] { EditLog(few.lg.con, few.lg.st, few.lg.dir); });
    EXPECT_EQ(CursorRow(few), 19);
    EXPECT_EQ(few.Row(16, 5, 55), std::string(51, ' '));
    EXPECT_EQ(few.Row(17, 21, 23), "K01");

    EditBench three;
    AddNumbered(three, 3);
    three.con.Extended(Up).Extended(Up).Extended(CtrlEnd);
    three.Run([&] { EditLog(three.lg.con, three.lg.st, three.lg.dir); });
    EXPECT_EQ(CursorRow(three), 20);

    EditBench many;
    AddNumbered(many, 12);
    std::vector<std::pair<std::string, int>> seen;
    auto look = [&] { seen.emplace_back(many.Row(16, 21, 23), CursorRow(many)); };
    // Down takes the cursor off the edge row first, so Ctrl+PgDn has to move both the list and the
    // selection.
    many.con.Extended(CtrlHome).Do(look).Extended(Down).Extended(CtrlPgDn).Do(look);
    many.con.Extended(CtrlPgUp).Do(look).Extended(CtrlEnd).Do(look);
    many.Run([&] { EditLog(many.lg.con, many.lg.st, many.lg.dir); });
    using Seen = std::pair<std::string, int>;
    EXPECT_EQ(seen, (std::vector<Seen>{{"K01", 16}, {"K08", 20}, {"K01", 16}, {"K08", 20}}));
}

TEST(EditLog, EachWayOfLeavingAppliesTheLineTypedOverTheTime) {
    struct Leave {
        std::uint8_t key;
        std::uint8_t scan;
    };
    // A scan of 0 stands for a plain key; with `ExtendedKey` the scan code names the key.
    for (Leave leave : {Leave{EnterCode, 0}, Leave{EscCode, 0}, Leave{ExtendedKey, AltE}, Leave{ExtendedKey, AltX}}) {
        SCOPED_TRACE(int(leave.scan));
        EditBench b;
        b.Add("14 ", "10:05", "K1AA");
        b.Add("14 ", "10:35", "K2BB");
        b.con.Extended(Home);
        // Four steps right of Home is the time; five deletions take out "10:35", and the colon
        // left out of "1234" is put in when the line is applied.
        Repeat(b.con, Right, 4);
        Repeat(b.con, Del, 5);
        b.con.Type("1234");
        if (leave.key == ExtendedKey) {
            b.con.Extended(leave.scan);
        } else {
            b.con.Key(leave.key);
        }
        b.Run([&] { EditLog(b.lg.con, b.lg.st, b.lg.dir); });
        // Alt+X inside the editor leaves the editor without ending the program.
        EXPECT_FALSE(b.exit.has_value());
        EXPECT_TRUE(b.con.ScriptDone());
        EXPECT_EQ(b.Line(2), "DEC.22   14  12:34 K2BB       0001    0712    1");
        ASSERT_EQ(b.LogLines().size(), 2u);
        EXPECT_EQ(b.LogLines()[1].substr(22, 5), "12:34");
        // The hour and minute follow the last QSO, which is the one edited here.
        EXPECT_EQ(b.st.contest.LastHour, 12);
        EXPECT_EQ(b.st.contest.LastMinute, 34);
    }
}

TEST(EditLog, LeavingWithoutAChangeRewritesNothing) {
    EditBench b;
    b.Add("14 ", "10:05", "K1AA");
    b.con.Extended(Left).Extended(Home).Extended(End).Key(EscCode);
    b.Run([&] { EditLog(b.lg.con, b.lg.st, b.lg.dir); });
    // The bench never writes a log itself, so a missing file proves that the editor wrote none.
    EXPECT_FALSE(b.Exists("Q1ABC.all"));
    EXPECT_EQ(b.Line(1), "DEC.22   14  10:05 K1AA       0001    0712    1");
}

TEST(EditLog, ARowLeftWithoutScrollingShowsItsQsoAsApplied) {
    EditBench b;
    b.Add("14 ", "10:05", "K1AA");
    b.Add("14 ", "10:06", "K2BB");
    b.con.Extended(Home);
    Repeat(b.con, Right, 4);
    Repeat(b.con, Del, 5);
    b.con.Type("1234").Extended(Up);
    b.Run([&] { EditLog(b.lg.con, b.lg.st, b.lg.dir); });
    // The new time is already stored and shown, but the point mark in column 48 stays blank, as
    // points are not worked out again until the editor is left.
    EXPECT_EQ(b.Row(20, 5, 54), "   14  12:34    K2BB       0001    0712           ");
    EXPECT_EQ(b.Line(2).substr(13, 5), "12:34");
    EXPECT_EQ(CursorRow(b), 19);
}

TEST(EditLog, ErasingOnlyTheCallMovesTheLaterWordsUp) {
    EditBench b;
    b.Add("14 ", "10:05", "K1AA", "0001", "0712");
    ToCall(b.con);
    // Eight deletions remove K1AA and four of the blanks behind it. The words are then read in
    // order, so 0001 becomes the call, 0712 the sent number, and the received number, with no word
    // left, becomes "000?".
    Repeat(b.con, Del, 8);
    b.con.Key(EnterCode);
    b.Run([&] { EditLog(b.lg.con, b.lg.st, b.lg.dir); });
    ASSERT_EQ(b.st.contest.QsoCount, 1);
    EXPECT_EQ(b.Line(1).substr(19, 9), "0001     ");
    EXPECT_EQ(b.Line(1).substr(30, 4), "0712");
    EXPECT_EQ(b.Line(1).substr(38, 4), "000?");
}

// A word without a colon is filled with leading zeros to three characters and gets a colon after
// the second, so "34" becomes "034" and then "03:4". The result is padded or cut to five
// characters; a word that has a colon is only padded or cut.
TEST(EditLog, NormalisesTheTimeWord) {
    const std::pair<std::string, std::string> cases[] = {
        {"1234", "12:34"}, {"12:34", "12:34"},  {"934", "93:4 "}, {"34", "03:4 "},
        {"", "00:0 "},     {"123456", "12:34"}, {"1:2", "1:2  "},
    };
    for (const auto& [word, time] : cases) EXPECT_EQ(NormaliseTime(word), time) << word;
}

// Each call removes the word it returns from the line, so the order of the checks matters. The
// tenth character, H, is dropped with its word and does not turn up as the next one.
TEST(EditLog, CutWordTakesBlankSeparatedWordsOfAtMostNine) {
    std::string line = "  14 1234   Q1ABCDEFGH  X";
    EXPECT_EQ(CutWord(line), "14");
    EXPECT_EQ(CutWord(line), "1234");
    EXPECT_EQ(CutWord(line), "Q1ABCDEFG");
    EXPECT_EQ(CutWord(line), "X");
    EXPECT_EQ(CutWord(line), "");
}

TEST(EditLog, FullStopAndColonOnlyAtTheirColumnsAndLettersAsCapitals) {
    EditBench b;
    b.Add("14 ", "10:05", "K1AA");
    // The full stop is refused in column 1 and taken in column 2, where 1.8 and 3.5 have theirs.
    // The colon is likewise refused in column 6 and taken in column 7, its place in an unedited
    // line.
    b.con.Extended(Home).Type(".").Extended(Right).Type(".");
    Repeat(b.con, Right, 3);
    b.con.Type(":").Extended(Right).Type(":");
    b.con.Extended(Home);
    // The two characters inserted before it have moved the call from column 14 to 16, hence 15
    // steps.
    Repeat(b.con, Right, 15);
    b.con.Type("w");
    b.Run([&] { EditLog(b.lg.con, b.lg.st, b.lg.dir); });
    EXPECT_EQ(b.Row(20, 8, 28), "1.4  1:0:05    WK1AA ");
}

TEST(EditLog, TypingStopsAtTheLastColumnOfTheWindow) {
    EditBench b;
    b.Add("14 ", "10:05", "K1AA");
    // X goes into column 46 and the cursor to 47, the last column, where Y is refused. The point
    // mark in column 48 lies outside the edit line and does not move.
    b.con.Extended(End).Type("XY");
    b.Run([&] { EditLog(b.lg.con, b.lg.st, b.lg.dir); });
    EXPECT_EQ(b.Row(20, 44, 48), "  X 1");
    EXPECT_EQ(b.con.screen.ScreenCursorX(), 47);
    EXPECT_EQ(b.Row(20, 47, 47), " ");
}

TEST(EditLog, ANineCharacterCallKeepsItsNinthUnlessItIsEdited) {
    EditBench kept;
    kept.Add("14 ", "10:05", "Q1ABCDEFG");
    kept.con.Extended(Home);
    Repeat(kept.con, Right, 4);
    // Makes the time "110:05", which is cut to "110:0"; the call is untouched and keeps all nine
    // characters.
    kept.con.Type("1");
    kept.con.Key(EnterCode);
    kept.Run([&] { EditLog(kept.lg.con, kept.lg.st, kept.lg.dir); });
    EXPECT_EQ(kept.Line(1).substr(13, 15), "110:0 Q1ABCDEFG");

    EditBench edited;
    edited.Add("14 ", "10:05", "Q1ABCDEFG");
    edited.con.Extended(Home);
    // Reaches the second character of the call. Changing it costs the call its ninth character, G.
    Repeat(edited.con, Right, 14);
    edited.con.Extended(Del).Type("2").Key(EnterCode);
    edited.Run([&] { EditLog(edited.lg.con, edited.lg.st, edited.lg.dir); });
    EXPECT_EQ(edited.Line(1).substr(19, 9), "Q2ABCDEF ");
}

TEST(EditLog, RemovingTheOnlyQsoEmptiesTheLog) {
    EditBench b;
    b.Add("14 ", "10:05", "K1AA");
    b.st.contest.RelayDigits = "12";
    b.st.contest.SentNumber = "1234";
    b.st.contest.LastHour = 10;
    b.st.contest.LastMinute = 5;
    ToCall(b.con);
    // From the call to the end of the edit line is 27 columns, so 30 deletions leave just the band
    // and the time. A line with nothing behind the time is taken as a removal.
    Repeat(b.con, Del, 30);
    b.con.Key(EnterCode);
    b.Run([&] { EditLog(b.lg.con, b.lg.st, b.lg.dir); });
    EXPECT_EQ(b.st.contest.QsoCount, 0);
    EXPECT_EQ(b.st.contest.QsoLineStore[1], nullptr);
    EXPECT_EQ(b.File("Q1ABC.all"), LogHeaderText("Q1ABC"));
    EXPECT_EQ(b.st.contest.Totals.QSOs, 0);
    // With no QSO left to take them from, the number to send and the last time keep their earlier
    // values.
    EXPECT_EQ(b.st.contest.SentNumber, "1234");
    EXPECT_EQ(b.st.contest.LastHour, 10);
    EXPECT_EQ(b.st.contest.LastMinute, 5);
}

TEST(EditLog, AfterARemovalTheSelectionStaysOnTheQsoMovedTo) {
    EditBench last;
    AddNumbered(last, 12);
    ToCall(last.con);
    Repeat(last.con, Del, 30);
    // Up applies the emptied line and so removes K12. The list then slides to QSOs 7 to 11, which
    // puts K11 on row 20 instead of 19.
    last.con.Extended(Up);
    last.Run([&] { EditLog(last.lg.con, last.lg.st, last.lg.dir); });
    EXPECT_EQ(last.st.contest.QsoCount, 11);
    EXPECT_EQ(last.st.contest.QsoLineStore[12], nullptr);
    EXPECT_EQ(last.Row(16, 21, 23), "K07");
    EXPECT_EQ(CursorRow(last), 20);
    EXPECT_EQ(last.Row(20, 21, 23), "K11");

    EditBench first;
    AddNumbered(first, 12);
    first.con.Extended(CtrlHome);
    ToCall(first.con);
    Repeat(first.con, Del, 30);
    // Once K01 is gone, K02 is number 1, so Down has to stay at that number; adding one as usual
    // would skip to K03.
    first.con.Extended(Down);
    first.Run([&] { EditLog(first.lg.con, first.lg.st, first.lg.dir); });
    EXPECT_EQ(first.st.contest.QsoCount, 11);
    EXPECT_EQ(first.Line(1).substr(19, 3), "K02");
    EXPECT_EQ(CursorRow(first), 16);
    EXPECT_EQ(first.Row(16, 21, 23), "K02");
    EXPECT_EQ(first.Row(20, 21, 23), "K06");
}

TEST(EditLog, DownAtTheBottomAfterARemovalStaysWithinTheLog) {
    EditBench b;
    AddNumbered(b, 6);
    b.con.Extended(Up);
    ToCall(b.con);
    Repeat(b.con, Del, 30);
    // K06 moves into the removed K05's place as number 5, the last, so the three further Downs
    // must not go past it.
    b.con.Extended(Down);
    Repeat(b.con, Down, 3);
    b.con.Key(EnterCode);
    b.Run([&] { EditLog(b.lg.con, b.lg.st, b.lg.dir); });
    EXPECT_EQ(b.st.contest.QsoCount, 5);
    ASSERT_EQ(b.LogLines().size(), 5u);
    EXPECT_EQ(b.LogLines()[4].substr(29, 3), "K06");
}

TEST(EditLog, LeavingAfterAChangeBringsTheScreenAndTheNumberToSendUpToDate) {
    EditBench b;
    b.Add("14 ", "10:05", "K1AA", "0001", "0712");
    b.Add("14 ", "10:35", "K2BB", "1201", "0345");
    // This is what the relay gives: the last QSO's received number 0345 passes on 45, followed by
    // the 01 of the number to send. `RelayDigits` is not set here, so the 45 found later was
    // worked out by the editor.
    b.st.contest.SentNumber = "4501";
    b.st.entry.CallField = "K9";
    b.st.entry.NumberField = "5";
    b.st.entry.NewTourShown = 1;
    b.con.Extended(Up);
    ToCall(b.con);
    b.con.Type("W").Key(EnterCode);
    b.Run([&] { EditLog(b.lg.con, b.lg.st, b.lg.dir); });
    EXPECT_EQ(b.Line(1).substr(19, 5), "WK1AA");
    // 10:05 and 10:35 fall into different tours, so each tour's row counts one QSO and one point.
    EXPECT_EQ(b.Row(4, 45, 52), "  1    1");
    EXPECT_EQ(b.Row(5, 45, 52), "  1    1");
    EXPECT_EQ(b.Row(6, 45, 52), std::string(8, ' '));
    EXPECT_EQ(b.st.contest.RelayDigits, "45");
    EXPECT_EQ(b.st.contest.SentNumber, "4501");
    EXPECT_EQ(b.Row(21, 32, 35), "4501");
    EXPECT_EQ(b.AttrAt(32, 21).text(), Blue);
    EXPECT_EQ(b.AttrAt(32, 21).back(), LightGray);
    EXPECT_EQ(b.st.entry.NewTourShown, 0);
    EXPECT_EQ(b.Row(16, 4, 55), std::string(52, ' '));
    EXPECT_EQ(b.AttrAt(4, 16).back(), Blue);
    // The entry half typed on the main screen must survive a visit to the editor.
    EXPECT_EQ(b.st.entry.CallField, "K9");
    EXPECT_EQ(b.st.entry.NumberField, "5");
}

TEST(EditLog, ATourOfAThousandQsosKeepsTheLaterToursOnTheirRows) {
    EditBench b;
    // A thousand QSOs in the first tour fill the tour window's width: "1000    1".
    for (int i = 0; i < 1000; ++i) b.Add("14 ", "10:05", "K1AA");
    b.Add("14 ", "10:35", "K2BB");
    ToCall(b.con);
    // The change itself does not matter; it makes the editor redraw the counters when it is left.
    b.con.Type("W").Key(EnterCode);
    b.Run([&] { EditLog(b.lg.con, b.lg.st, b.lg.dir); });
    EXPECT_EQ(b.Row(4, 45, 53), "1000    1");
    // If the full first row pushed the output down one more line, the second tour would land on
    // row 6 and leave this one blank.
    EXPECT_EQ(b.Row(5, 45, 53), "  1    1 ");
    EXPECT_EQ(b.Row(6, 45, 53), std::string(9, ' '));
}

TEST(EditLog, QsosPastTheStoreSurviveAnEdit) {
    EditBench b;
    // Room for a single QSO, so the second is held as a finished log line outside the store.
    b.st.contest.QsoCapacity = 1;
    b.Add("14 ", "10:05", "K1AA", "0001", "0712");
    b.st.contest.UnstoredLogLines = {
        MakeLogLine("DEC.22.2026", "14 ", "CW", "10:06", "K2BB     ", "1201", "0345", '1')};
    ToCall(b.con);
    b.con.Type("W").Key(EnterCode);
    b.Run([&] { EditLog(b.lg.con, b.lg.st, b.lg.dir); });
    ASSERT_EQ(b.LogLines().size(), 2u);
    EXPECT_EQ(b.LogLines()[0].substr(29, 5), "WK1AA");
    EXPECT_EQ(b.LogLines()[1], "DEC.22.2026  14   CW  10:06  K2BB        1201     0345      1");
    // The totals and the relay digits count the unstored line too: it is the last QSO, and its
    // 0345 gives 45.
    EXPECT_EQ(b.st.contest.Totals.QSOs, 2);
    EXPECT_EQ(b.st.contest.RelayDigits, "45");
}

}  // namespace
}  // namespace talven::testing
