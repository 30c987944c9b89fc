// The command keys of the main screen: band changes and the listing of a call's QSOs.
#include <gtest/gtest.h>

#include "console/keys.h"
#include "model/formats.h"
#include "model/qso_register.h"
#include "scenario/harness.h"

namespace talven::testing {
namespace {

// Keys and checks are queued on the scenario's scripted console, then `sc.Run()` plays them in
// order, so a `Do` block sees the program as it stands between two keys. The fixture's start-up
// with own call Q1ABC and number 0001 comes before the keys of each test. What the commands did is
// read back from screen cells, colours and the contest state. Tests of the QSO listing first put
// QSOs into memory through `StoreQsos`, inside a `Do` block queued ahead of the Alt+D key.
constexpr int Row21 = 21;

struct Commands : ::testing::Test {
    Commands() { sc.StartUp("Q1ABC", "0001"); }
    std::string BandCells() const { return sc.Row(Row21, 8, 10); }
    Scenario sc;
};

TEST_F(Commands, BandsWrapAroundBothWays) {
    // The start band is number 1, so one step down wraps to 6, and the Alt+B below wraps up from 6
    // to 1.
    sc.con.Extended(AltV);
    sc.con.Do([&] {
        EXPECT_EQ(sc.st().contest.CurrentBand, 6);
        EXPECT_EQ(BandCells(), "28 ");
    });
    sc.con.Extended(AltB);
    sc.con.Do([&] {
        EXPECT_EQ(sc.st().contest.CurrentBand, 1);
        EXPECT_EQ(BandCells(), "1.8");
    });
    // Alt+F2 steps up like Alt+B, from 1 to 3; Alt+F1 then steps down to 2, which is 3.5.
    sc.con.Extended(AltF2).Extended(AltF2);
    sc.con.Do([&] { EXPECT_EQ(BandCells(), "7  "); });
    sc.con.Extended(AltF1);
    sc.Run();
    EXPECT_EQ(sc.st().contest.CurrentBand, 2);
    EXPECT_EQ(BandCells(), "3.5");
    EXPECT_EQ(sc.TextColourAt(8, Row21), Blue);
    EXPECT_EQ(sc.BackColourAt(8, Row21), LightGray);
}

TEST_F(Commands, BandChangeKeepsTheTypedEntryAndItsCursor) {
    // The cursor counts from 1: after "59" it is 3, and Left makes it 2, a place that neither a
    // reset nor a jump to the end would give.
    sc.con.Type("Q1XYZ").Key(TabCode).Type("59").Extended(Left).Extended(AltB);
    sc.Run();
    const ContestState& st = sc.st();
    EXPECT_EQ(st.contest.CurrentBand, 2);
    EXPECT_EQ(st.entry.CallField, "Q1XYZ");
    EXPECT_EQ(st.entry.NumberField, "59");
    EXPECT_EQ(st.entry.ActiveField, 2);
    EXPECT_EQ(st.entry.FieldCursor, 2);
    EXPECT_EQ(st.entry.LoopState, KeepReading);
    EXPECT_EQ(sc.Row(Row21, 21, 29), "Q1XYZ    ");
    EXPECT_EQ(sc.Row(Row21, 40, 46), "59     ");
}

TEST_F(Commands, DigitsTypedAfterABandChangeGoOnWhereTheCursorWas) {
    sc.con.Type("Q1XYZ").Key(TabCode).Type("59").Extended(AltB).Type("9");
    sc.Run();
    EXPECT_EQ(sc.st().entry.NumberField, "599");
    EXPECT_EQ(sc.Row(Row21, 40, 46), "599    ");
}

// QSO lines put straight into memory, as the loader leaves them.
void StoreQsos(ContestState& st, std::string_view call, int count, std::string_view band = "1.8") {
    for (int i = 0; i < count; ++i) {
        // Gives 0100, 0101 and so on, four characters as long as count stays at 900 or below.
        const std::string received = "0" + std::to_string(100 + i);
        StoreQsoLine(st, MakeQsoLine("DEC.22", band, "10:" + TwoDigits(i % 60), Fitted(call, 9), "1201", received, '1'),
                     st.contest.ContestYear, 1);
    }
}

TEST_F(Commands, AltDListsEveryQsoWithTheCallUnderItsHeading) {
    sc.con.Do([&] {
        StoreQsos(sc.st(), "Q1XYZ", 1);
        // Q1XY is the beginning of Q1XYZ; a match by prefix would list it as an extra row between
        // the two expected ones.
        StoreQsos(sc.st(), "Q1XY", 1);
        StoreQsos(sc.st(), "Q1XYZ", 1, "14 ");
    });
    sc.con.Type("Q1XYZ");
    sc.con.Do([&] {
        // Marks the row just above the list and also moves the window and cursor away, so the
        // cursor checks at the end show that Alt+D itself puts them back.
        sc.con.SetWindow(58, 2, 80, 2);
        sc.con.WriteText("ROW TWO");
    });
    sc.con.Extended(AltD);
    sc.Run();
    EXPECT_EQ(sc.Row(2, 58, 64), "ROW TWO");
    EXPECT_EQ(sc.Row(3, 58, 80), "Mc  UT     Sent  Rcvd  ");
    // Of the sent number 1201 the list shows the last two digits, 01, but the received number in
    // full.
    EXPECT_EQ(sc.Row(4, 58, 80), "1.8 10:00  01    0100  ");
    EXPECT_EQ(sc.Row(5, 58, 80), "14  10:00  01    0100  ");
    EXPECT_EQ(sc.Row(6, 58, 80), std::string(23, ' '));
    EXPECT_EQ(sc.TextColourAt(58, 3), LightGray);
    EXPECT_EQ(sc.BackColourAt(58, 3), Blue);
    EXPECT_EQ(sc.TextColourAt(58, 4), White);
    EXPECT_EQ(sc.BackColourAt(80, 20), Blue);
    // Back in the call field, in the status line's colours.
    EXPECT_EQ(sc.con.screen.ScreenCursorX(), 26);
    EXPECT_EQ(sc.con.screen.ScreenCursorY(), Row21);
    EXPECT_EQ(sc.con.screen.CurrentAttribute().text(), Blue);
    EXPECT_EQ(sc.con.screen.CurrentAttribute().back(), LightGray);
}

TEST_F(Commands, AltDWithACallNeverLoggedShowsTheHeadingAlone) {
    sc.con.Do([&] { StoreQsos(sc.st(), "Q1XYZ", 2); });
    sc.con.Type("Q2XYZ").Extended(AltD);
    sc.Run();
    EXPECT_EQ(sc.Row(3, 58, 78), "Mc  UT     Sent  Rcvd");
    EXPECT_EQ(sc.Row(4, 58, 80), std::string(23, ' '));
}

TEST_F(Commands, AltDWithAnEmptyCallDoesNothing) {
    sc.con.Do([&] {
        StoreQsos(sc.st(), "Q1XYZ", 1);
        // The marker stands where the heading would go, so either clearing the list or writing the
        // heading would destroy it.
        sc.con.SetWindow(58, 3, 80, 3);
        sc.con.WriteText("UNTOUCHED");
    });
    sc.con.Extended(AltD);
    sc.Run();
    EXPECT_EQ(sc.Row(3, 58, 66), "UNTOUCHED");
}

TEST_F(Commands, AltDScrollsTheHeadingAwayWhenSeventeenOrMoreMatch) {
    // The list has 18 rows, 3 to 20. The heading and 18 QSOs make 19 lines, and the line end after
    // the last one needs a further row, so the heading and the first QSO scroll off.
    sc.con.Do([&] { StoreQsos(sc.st(), "Q1XYZ", 18); });
    sc.con.Type("Q1XYZ").Extended(AltD);
    sc.Run();
    // QSOs 2..18 on rows 3..19, the bottom row empty.
    for (int row = 3; row <= 19; ++row) {
        SCOPED_TRACE(row);
        const int qso = row - 2;  // 0-based index of the QSO shown
        EXPECT_EQ(sc.Row(row, 58, 80), "1.8 10:" + TwoDigits(qso) + "  01    0" + std::to_string(100 + qso) + "  ");
    }
    EXPECT_EQ(sc.Row(20, 58, 80), std::string(23, ' '));
}

TEST_F(Commands, AltEAndAltYDoNothingWhileTheLogIsEmpty) {
    sc.con.Type("Q2XYZ");
    sc.con.Do([&] {
        // Overwrites the band cells, since a band shown again with the same text could not be told
        // from one left alone.
        sc.con.SetWindow(8, Row21, 11, Row21);
        sc.con.WriteText("XXX");
    });
    sc.con.Extended(AltE).Extended(AltY);
    sc.Run();
    // Alt+E would have shown the band again after the editor.
    EXPECT_EQ(BandCells(), "XXX");
    EXPECT_EQ(sc.st().entry.CallField, "Q2XYZ");
    EXPECT_EQ(sc.st().entry.FieldCursor, 6);
}

}  // namespace
}  // namespace talven::testing
