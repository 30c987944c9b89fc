// Rewriting the log from memory: counts, tours, duplicate marks and the lines written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/screens.h"
#include "edit/quick_fixes.h"
#include "logfile/rewrite.h"
#include "scenario/edit_bench.h"
#include "screen/main_screen.h"
#include "screen/primitives.h"

namespace talven::testing {
namespace {

// Fills the in-memory QSO store, rewrites the log from it and checks that file, counters,
// duplicate marks and screen agree. RewriteLog counts everything afresh in log order, renews the
// mark of each QSO, writes the log under a temporary name before it takes the real one, and
// returns the time of the last QSO. DeleteLastQso drops the newest QSO, rewrites, and then sets
// the relay digits, the number to send and the clock from what remains. Later tests cover a full
// store, where further QSOs exist only as log lines and are counted after the stored ones.
TEST(RewriteLog, WritesEachQsoWithItsBandNameAndRenewedMarks) {
    EditBench b;
    b.Add("14 ", "10:05", "K1AA", "0001", "0712");
    b.Add("20 ", "10:10", "K2BB", "1201", "0345");
    // Set to a band other than that of the QSOs, to show that the rewrite leaves the operator's
    // band alone and keeps its own in RewriteBand.
    b.st.contest.CurrentBand = 2;
    HourMinute last = RewriteLog(b.lg.con, b.lg.st, b.lg.dir);

    EXPECT_EQ(b.File("Q1ABC.all"), LogHeaderText("Q1ABC") +
                                       "DEC.22.2026  14   CW  10:05  K1AA        0001     0712      1\r\n"
                                       "DEC.22.2026  14   CW  10:10  K2BB        1201     0345      1\r\n");
    // The edited band text stays in memory; only the log carries the band's name.
    EXPECT_EQ(b.Line(2), "DEC.22   20  10:10 K2BB       1201    0345    1");
    // The band text 20 counts in band 4 together with 14.
    EXPECT_EQ(b.st.contest.BandStats[4].QSOs, 2);
    EXPECT_EQ(b.st.contest.BandStats[4].points, 2);
    EXPECT_EQ(b.st.contest.CurrentBand, 2);
    EXPECT_EQ(b.st.contest.RewriteBand, 4);
    // The relay digits are the last two characters of the last number received, 0345.
    EXPECT_EQ(b.st.contest.RelayDigits, "45");
    EXPECT_TRUE(last.found);
    EXPECT_EQ(last.hour, 10);
    EXPECT_EQ(last.minute, 10);
}

TEST(RewriteLog, ShowsItsMessageInTheCallersPane) {
    EditBench b;
    b.Add("14 ", "10:05", "K1AA");
    b.Add("14 ", "10:06", "K2BB");
    // The callers open this pane; the message stands in it until they redraw the list.
    OpenPane(b.lg.con, 4, 15, 55, 20, Blue, LightGray);
    // Called without opening a pane itself: the text lands inside the caller's pane, which begins
    // at column 15, and takes its colours.
    RewriteLog(b.lg.con, b.lg.st, b.lg.dir);
    EXPECT_EQ(b.Row(17, 17, 38), "Rewriting Q1ABC Log...");
    EXPECT_EQ(b.AttrAt(17, 17).back(), Blue);
    EXPECT_EQ(b.AttrAt(17, 17).text(), LightGray);
}

TEST(RewriteLog, AnEditedCallMakesALaterQsoADuplicate) {
    EditBench b;
    b.Add("14 ", "10:05", "K1AA");
    b.Add("14 ", "10:10", "K2BB");
    RewriteLog(b.lg.con, b.lg.st, b.lg.dir);
    // Both QSOs score at first, so the point lost below comes from the edit alone.
    ASSERT_EQ(b.st.contest.Totals.points, 2);

    // The call is padded to nine characters because the line has fixed columns. The mark is left
    // blank, as the rewrite works it out again.
    b.st.contest.QsoLineStore[1]->line = MakeQsoLine("DEC.22", "14 ", "10:05", "K2BB     ", "0001", "0712", ' ');
    RewriteLog(b.lg.con, b.lg.st, b.lg.dir);
    // K2BB now stands at 10:05 and again at 10:10, on the same band in the same tour. The later
    // one loses its point but still counts as a QSO.
    EXPECT_EQ(b.Line(2).back(), '-');
    ASSERT_EQ(b.LogLines().size(), 2u);
    EXPECT_EQ(b.LogLines()[1].back(), '-');
    EXPECT_EQ(b.st.contest.Totals.QSOs, 2);
    EXPECT_EQ(b.st.contest.Totals.points, 1);
    EXPECT_EQ(b.st.contest.BandStats[4].points, 1);
    EXPECT_EQ(b.st.contest.TourStats[1].points, 1);
}

TEST(RewriteLog, AStationScoresOncePerBandInEachTour) {
    EditBench b;
    b.Add("14 ", "10:05", "K1AA");
    b.Add("14 ", "10:20", "K1AA");  // same tour: a duplicate
    b.Add("7  ", "10:25", "K1AA");  // another band scores
    b.Add("14 ", "10:35", "K1AA");  // past minute 30: a new tour
    b.Add("14 ", "11:02", "K1AA");  // a new hour: a new tour
    RewriteLog(b.lg.con, b.lg.st, b.lg.dir);
    std::string marks;
    for (int i = 1; i <= 5; ++i) marks += b.Line(i).back();
    // Only the second QSO repeats call, band and tour together, so five QSOs give four points.
    EXPECT_EQ(marks, "1-111");
    EXPECT_EQ(b.st.contest.Totals.QSOs, 5);
    EXPECT_EQ(b.st.contest.Totals.points, 4);
    // The tours begin at 10:00, 10:30 and 11:00. The first holds three QSOs but two points,
    // because of the duplicate at 10:20.
    EXPECT_EQ(b.st.contest.TourIndex, 3);
    EXPECT_EQ(b.st.contest.TourStats[1].QSOs, 3);
    EXPECT_EQ(b.st.contest.TourStats[1].points, 2);
    EXPECT_EQ(b.st.contest.TourStats[2].points, 1);
    EXPECT_EQ(b.st.contest.TourStats[3].points, 1);
    // Stations are counted by call: five QSOs with K1AA are one station.
    EXPECT_EQ(b.st.contest.StationCount, 1);
}

TEST(RewriteLog, AnEmptyLogIsTheHeaderAlone) {
    EditBench b;
    // Leftover figures that the rewrite has to clear even though there is no QSO to count.
    b.st.contest.Totals = Score{3, 3};
    b.st.contest.BandStats[2] = Score{3, 3};
    b.st.contest.TourStats[1] = Score{3, 3};
    b.st.contest.RelayDigits = "77";
    HourMinute last = RewriteLog(b.lg.con, b.lg.st, b.lg.dir);
    EXPECT_EQ(b.File("Q1ABC.all"), LogHeaderText("Q1ABC"));
    EXPECT_FALSE(last.found);
    EXPECT_EQ(b.st.contest.Totals.QSOs, 0);
    EXPECT_EQ(b.st.contest.Totals.points, 0);
    EXPECT_EQ(b.st.contest.BandStats[2].QSOs, 0);
    EXPECT_EQ(b.st.contest.TourStats[1].QSOs, 0);
    // With no QSO to take them from, the relay digits stay as they were.
    EXPECT_EQ(b.st.contest.RelayDigits, "77");
    EXPECT_FALSE(b.Exists(Folder::TemporaryName("Q1ABC.all")));
}

TEST(RewriteLog, KeepsTheNinthCharacterTheModeAndTheYearOfEachQso) {
    EditBench b;
    // The stored line holds only DEC.22, so year and mode are kept beside it for each QSO. Mode 2
    // is written as SB and mode 1 as CW.
    b.Add("3.5", "23:50", "Q1ABCDEFG", "0001", "0712", "2025", 2);
    b.Add("3.5", "00:10", "K1AA", "1201", "0345", "2026", 1);
    RewriteLog(b.lg.con, b.lg.st, b.lg.dir);
    ASSERT_EQ(b.LogLines().size(), 2u);
    EXPECT_EQ(b.LogLines()[0], "DEC.22.2025  3.5  SB  23:50  Q1ABCDEFG   0001     0712      1");
    EXPECT_EQ(b.LogLines()[1], "DEC.22.2026  3.5  CW  00:10  K1AA        1201     0345      1");
    EXPECT_EQ(b.Line(1).substr(19, 9), "Q1ABCDEFG");
}

TEST(RewriteLog, ABlankSentNumberReadsBackWithEveryFieldInPlace) {
    EditBench b;
    b.Add("14 ", "10:05", "K1AA", "    ", "0712");
    b.Add("14 ", "10:06", "Q1ABCDEFG", "    ", "?   ");
    RewriteLog(b.lg.con, b.lg.st, b.lg.dir);
    ASSERT_EQ(b.LogLines().size(), 2u);
    // The empty number keeps its four columns, so 0712 stays in the column for received numbers.
    EXPECT_EQ(b.LogLines()[0], "DEC.22.2026  14   CW  10:05  K1AA                 0712      1");

    LogLineFields first = ReadLogLine(b.LogLines()[0]);
    EXPECT_EQ(first.call, "K1AA     ");
    // Fields are read by column, not split at spaces, or 0712 would be taken for the sent number.
    // Blanks inside a number read back as zeros, so a lone question mark becomes ?000.
    EXPECT_EQ(first.sent, "0000");
    EXPECT_EQ(first.received, "0712");
    LogLineFields second = ReadLogLine(b.LogLines()[1]);
    EXPECT_EQ(second.call, "Q1ABCDEFG");
    EXPECT_EQ(second.sent, "0000");
    EXPECT_EQ(second.received, "?000");
}

TEST(RewriteLog, AFailedWriteIsARunTimeErrorAndLeavesTheLogAsItWas) {
    // Needs a real folder on disk, since the failure is provoked with a directory of the same
    // name.
    EditBench b(RunFiles::OnDisk());
    b.Add("14 ", "10:05", "K1AA");
    const std::string before =
        LogHeaderText("Q1ABC") + "DEC.22.2026  14   CW  10:05  K1AA        0001     0712      1\r\n";
    ASSERT_EQ(b.dir.ReplaceDurably("Q1ABC.all", before), 0);
    // A folder where the new log would be written first cannot be written to.
    ASSERT_EQ(::mkdir((b.files->Path() + "/" + Folder::TemporaryName("Q1ABC.all")).c_str(), 0755), 0);
    b.Run([&] { RewriteLog(b.lg.con, b.lg.st, b.lg.dir); });
    ASSERT_TRUE(b.exit.has_value());
    EXPECT_EQ(b.exit->code, 101);
    EXPECT_EQ(b.exit->message, "Runtime error 101: cannot create Q1ABC.all.tmp (Is a directory)");
    // The new text goes to the temporary name first, so a failure there comes before the log
    // itself is touched.
    EXPECT_EQ(b.File("Q1ABC.all"), before);
}

TEST(DeleteLastQso, RemovesTheLastQsoAndEverythingItCounted) {
    EditBench b;
    b.Add("14 ", "10:05", "K1AA", "0001", "0712");
    b.Add("14 ", "10:10", "K2BB", "1201", "0345");
    // At 10:40 this QSO opens the second tour, so deleting it must take the tour away as well.
    b.Add("14 ", "10:40", "K3CC", "4501", "0988");
    RewriteLog(b.lg.con, b.lg.st, b.lg.dir);
    ASSERT_EQ(b.st.contest.TourIndex, 2);
    b.st.contest.SentNumber = "8801";
    b.st.entry.CallField = "K9X";
    b.st.entry.NumberField = "12";
    b.st.entry.ActiveField = 1;
    b.st.entry.FieldCursor = 4;

    b.Run([&] { DeleteLastQso(b.lg.con, b.lg.st, b.lg.dir); });
    EXPECT_EQ(b.st.contest.QsoCount, 2);
    // Places in the store count from 1, so the third QSO was in place 3. It has to be empty as
    // well as left out of the count.
    EXPECT_EQ(b.st.contest.QsoLineStore[3], nullptr);
    EXPECT_EQ(b.LogLines().size(), 2u);
    EXPECT_EQ(b.st.contest.Totals.QSOs, 2);
    EXPECT_EQ(b.st.contest.Totals.points, 2);
    EXPECT_EQ(b.st.contest.BandStats[4].QSOs, 2);
    EXPECT_EQ(b.st.contest.TourIndex, 1);
    EXPECT_EQ(b.st.contest.TourStats[2].QSOs, 0);
    EXPECT_EQ(b.st.contest.RelayDigits, "45");
    // Built from the relay digits of the QSO now last, 45 from 0345, and the closing 01 of 8801.
    EXPECT_EQ(b.st.contest.SentNumber, "4501");
    // The clock goes back to the last remaining QSO, 10:10.
    EXPECT_EQ(b.st.contest.LastHour, 10);
    EXPECT_EQ(b.st.contest.LastMinute, 10);
    // A call or number half typed into the entry fields survives the deletion.
    EXPECT_EQ(b.st.entry.CallField, "K9X");
    EXPECT_EQ(b.st.entry.NumberField, "12");
    EXPECT_EQ(b.Row(21, 32, 35), "4501");
    EXPECT_EQ(b.con.screen.ScreenCursorX(), 24);
    EXPECT_EQ(b.con.screen.ScreenCursorY(), 21);

    // A second deletion works on what the first one left: K1AA remains, 0712 gives the relay
    // digits 12, and the number to send becomes 1201.
    b.Run([&] { DeleteLastQso(b.lg.con, b.lg.st, b.lg.dir); });
    EXPECT_EQ(b.st.contest.QsoCount, 1);
    ASSERT_EQ(b.LogLines().size(), 1u);
    EXPECT_EQ(b.LogLines()[0].substr(29, 4), "K1AA");
    EXPECT_EQ(b.st.contest.Totals.QSOs, 1);
    EXPECT_EQ(b.st.contest.StationCount, 1);
    EXPECT_EQ(b.st.contest.RelayDigits, "12");
    EXPECT_EQ(b.st.contest.SentNumber, "1201");
    EXPECT_EQ(b.st.entry.CallField, "K9X");
}

TEST(DeleteLastQso, TheOnlyQsoOfTheLastTourTakesItsRowOffTheTourBox) {
    EditBench b;
    b.Add("14 ", "10:05", "K1AA", "0001", "0712");
    b.Add("14 ", "10:40", "K3CC", "4501", "0988");
    RewriteLog(b.lg.con, b.lg.st, b.lg.dir);
    ASSERT_EQ(b.st.contest.TourIndex, 2);
    // Draws the row of the second tour first; without it, the blank row checked below would prove
    // nothing.
    ShowCounters(b.lg.con, b.lg.st);
    ASSERT_EQ(b.Row(5, 45, 52), "  1    1");

    b.Run([&] { DeleteLastQso(b.lg.con, b.lg.st, b.lg.dir); });
    EXPECT_EQ(b.Row(4, 45, 52), "  1    1");
    // One tour is left, so its row stays and the second is cleared to the blue of the box.
    EXPECT_EQ(b.Row(5, 45, 53), "         ");
    EXPECT_EQ(b.AttrAt(45, 5).back(), Blue);
}

TEST(DeleteLastQso, TheOnlyQsoLeavesTheRelayDigitsAndTheClockAsTheyWere) {
    EditBench b;
    b.Add("14 ", "10:05", "K1AA", "0001", "0712");
    // With no QSO left there is nothing to take new values from, so these four must come through
    // unchanged.
    b.st.contest.RelayDigits = "12";
    b.st.contest.SentNumber = "1234";
    b.st.contest.LastHour = 10;
    b.st.contest.LastMinute = 5;
    b.Run([&] { DeleteLastQso(b.lg.con, b.lg.st, b.lg.dir); });
    EXPECT_EQ(b.st.contest.QsoCount, 0);
    EXPECT_EQ(b.File("Q1ABC.all"), LogHeaderText("Q1ABC"));
    EXPECT_EQ(b.st.contest.Totals.QSOs, 0);
    EXPECT_EQ(b.st.contest.RelayDigits, "12");
    EXPECT_EQ(b.st.contest.SentNumber, "1234");
    EXPECT_EQ(b.st.contest.LastHour, 10);
    EXPECT_EQ(b.st.contest.LastMinute, 5);
}

TEST(DeleteLastQso, ClearsTheBannerPlaceOfTheStatusLine) {
    EditBench b;
    b.Add("14 ", "10:05", "K1AA");
    b.Add("14 ", "10:35", "K2BB");
    b.st.entry.NewTourShown = 1;
    // Puts a banner on the screen by hand. The window is ten columns wide for nine characters, so
    // the text does not wrap.
    b.con.SetWindow(46, 21, 55, 21);
    b.con.WriteText(" NEW TOUR");
    b.Run([&] { DeleteLastQso(b.lg.con, b.lg.st, b.lg.dir); });
    EXPECT_EQ(b.Row(21, 46, 55), std::string(10, ' '));
    EXPECT_EQ(b.AttrAt(50, 21).back(), LightGray);
    EXPECT_EQ(b.st.entry.NewTourShown, 0);
}

// A log line as the logger writes it for a QSO that got no place in the store.
std::string UnstoredLine(std::string_view time, std::string_view call, std::string_view received) {
    // Pads the call to its full width so that the numbers and the mark after it stand in their
    // columns.
    std::string call9(call);
    call9.resize(9, ' ');
    return MakeLogLine("DEC.22.2026", "14 ", "CW", time, call9, "0001", received, '1');
}

// Starts each test with four QSOs in one tour and band: two fill a store limited to two places,
// and two exist only as log lines. The last repeats the call of the first, so the duplicate check
// has to reach across both groups.
class PastTheStore : public ::testing::Test {
protected:
    void SetUp() override {
        b.st.contest.QsoCapacity = 2;
        b.Add("14 ", "10:05", "K1AA", "0001", "0101");
        b.Add("14 ", "10:06", "K2BB", "0001", "0202");
        b.st.contest.UnstoredLogLines = {UnstoredLine("10:07", "K3CC", "0303"), UnstoredLine("10:08", "K1AA", "0404")};
    }
    // Reads the calls from the written log, not from memory. Four characters are enough because
    // the calls used here have exactly four.
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        for (const std::string& line : b.LogLines()) calls.push_back(line.substr(29, 4));
        return calls;
    }
    EditBench b;
};

TEST_F(PastTheStore, QsosWithoutAPlaceInMemoryAreCountedAndKeptInTheLog) {
    RewriteLog(b.lg.con, b.lg.st, b.lg.dir);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"K1AA", "K2BB", "K3CC", "K1AA"}));
    // K1AA at 10:08 repeats the stored QSO of 10:05. Its line came in marked 1, so the mark has to
    // be renewed in memory as well as in the file.
    EXPECT_EQ(b.LogLines()[3].back(), '-');
    EXPECT_EQ(b.st.contest.UnstoredLogLines[1].back(), '-');
    EXPECT_EQ(b.st.contest.Totals.QSOs, 4);
    EXPECT_EQ(b.st.contest.Totals.points, 3);
    // Comes from 0404, the last unstored line, not from the last QSO in the store.
    EXPECT_EQ(b.st.contest.RelayDigits, "04");
}

TEST_F(PastTheStore, DeletingRemovesTheQsoLoggedLast) {
    b.Run([&] { DeleteLastQso(b.lg.con, b.lg.st, b.lg.dir); });
    EXPECT_EQ(Calls(), (std::vector<std::string>{"K1AA", "K2BB", "K3CC"}));
    // The newest QSO is an unstored line, so the store keeps both of its own.
    EXPECT_EQ(b.st.contest.QsoCount, 2);
    EXPECT_EQ(b.st.contest.Totals.QSOs, 3);
    EXPECT_EQ(b.st.contest.RelayDigits, "03");
    EXPECT_EQ(b.st.contest.SentNumber, "0301");
}

TEST_F(PastTheStore, APlaceFreedInMemoryGoesToTheOldestQsoWithoutOne) {
    // With the first call changed to K1AB, the unstored K1AA is no longer a duplicate, which is
    // why three QSOs give three points below.
    b.st.contest.QsoLineStore[1]->line = MakeQsoLine("DEC.22", "14 ", "10:05", "K1AB     ", "0001", "0101", ' ');
    // Frees the second place as a deletion would: the entry is emptied and the count lowered
    // together.
    b.st.contest.QsoLineStore[2].reset();
    b.st.contest.QsoCount = 1;
    RewriteLog(b.lg.con, b.lg.st, b.lg.dir);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"K1AB", "K3CC", "K1AA"}));
    ASSERT_EQ(b.st.contest.QsoCount, 2);
    // The log line is turned into the shorter stored form, which has no room for the year; that
    // goes into its own field.
    EXPECT_EQ(b.Line(2), "DEC.22   14  10:07 K3CC       0001    0303    1");
    EXPECT_EQ(b.st.contest.QsoLineStore[2]->year, "2026");
    // K3CC must leave the unstored lines when it moves into the store, or the next rewrite would
    // count it twice.
    ASSERT_EQ(b.st.contest.UnstoredLogLines.size(), 1u);
    EXPECT_EQ(b.st.contest.Totals.QSOs, 3);
    EXPECT_EQ(b.st.contest.Totals.points, 3);
}

}  // namespace
}  // namespace talven::testing
