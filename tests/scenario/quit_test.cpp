// The quit prompt, the closing sequence, the score footer and the summary sheet.
#include <gtest/gtest.h>
#include <set>

#include "edit/quit.h"
#include "logfile/exports.h"
#include "scenario/edit_bench.h"
#include "scenario/log_lines.h"

namespace talven::testing {
namespace {

// Answers the quit prompt with scripted keys and compares the files and the screen left behind
// with exact text. A yes adds the score footer to the log, writes the summary sheet and the
// Cabrillo file, and ends the program with an exit code that the bench records; a no puts the
// screen back and returns to the entry field. The footer needs a log that is already on disk, so
// tests that expect a normal end create one first. The constants here hold the parts of the sheet
// that stay the same whatever the score.
const std::string SheetHead = CrLfLines({
    "Contest     : TALVEN CONTEST",
    "Station     : Q1ABC",
    "Date        : DEC.22.2026",
    "Entry       :",
    "",
    "",
    "Operators   :        1              2             3",
    "",
    "Name        :",
    "SurName     :",
    "SportsRange :",
    "Home Call   :",
    "Address     :",
    "",
    "",
    "E-mail      :",
    "",
    "----------------------------",
    "",
    "SCORE  TABLE:",
    "",
    "Band    QSOs    QSOs    Mult",
    "               points",
    "",
});
// Follows the score table directly; its empty first line is the gap below the final score.
const std::string SheetTail = CrLfLines({
    "",
    "  This is to certify that I/We have observed all",
    "the Rules and regulations of the Contest.",
    "",
    "Operator(s):",
    "",
    "Equipment/antenna(s):",
    "",
    "Contest comments:",
    "",
});

// The totals are set by hand and have to agree with the bands: 12 + 45 = 57 QSOs and 11 + 44 = 55
// points.
void SetSmallScore(ContestState& st) {
    // Band 1 is the 1.8 row of the sheet and band 4 the 14 row; a Score holds the QSOs first, then
    // the points.
    st.contest.BandStats[1] = Score{12, 11};
    st.contest.BandStats[4] = Score{45, 44};
    st.contest.Totals = Score{57, 55};
}

TEST(Summary, ASmallLogFillsTheScoreTable) {
    EditBench b;
    SetSmallScore(b.st);
    WriteSummaryFile(b.lg.st, b.lg.dir);
    // Bands without a QSO still get a row of zeros. The final score line carries the 55 points,
    // not the 57 QSOs, and leaves the multiplier and the product blank for the operator.
    EXPECT_EQ(b.File("Q1ABC.sum"), SheetHead +
                                       CrLfLines({
                                           "1.8      12       11",
                                           "3.5       0        0",
                                           "7         0        0",
                                           "14       45       44",
                                           "21        0        0",
                                           "28        0        0",
                                           "",
                                           "TOTAL:   57       55",
                                           "",
                                           "----------------------------",
                                           "",
                                           "FINAL SCORE:      55  *        =        Total points",
                                       }) +
                                       SheetTail);
}

TEST(Summary, AnEmptyLogHasEveryFigureZeroAndOverwritesAnOlderSheet) {
    EditBench b;
    // The older text has to be gone afterwards: the whole file is compared, so a sheet appended to
    // it would fail.
    ASSERT_EQ(b.dir.ReplaceDurably("Q1ABC.sum", "an older sheet\r\n"), 0);
    WriteSummaryFile(b.lg.st, b.lg.dir);
    const std::string sheet = b.File("Q1ABC.sum");
    EXPECT_EQ(sheet, SheetHead +
                         CrLfLines({
                             "1.8       0        0",
                             "3.5       0        0",
                             "7         0        0",
                             "14        0        0",
                             "21        0        0",
                             "28        0        0",
                             "",
                             "TOTAL:    0        0",
                             "",
                             "----------------------------",
                             "",
                             "FINAL SCORE:       0  *        =        Total points",
                         }) +
                         SheetTail);
    // 24 lines of head, 12 of table and 10 of tail.
    EXPECT_EQ(SplitLines(sheet).size(), 46u);
}

TEST(Summary, TheFileIsNamedAfterTheLogsBaseName) {
    EditBench b;
    // A slash cannot stand in a file name, so the call and the base name differ here: the file
    // takes the base name, while the Station line keeps the call as it is.
    b.st.contest.OwnCall = "Q1ABC/P";
    b.st.contest.LogBaseName = "Q1ABC-P";
    WriteSummaryFile(b.lg.st, b.lg.dir);
    EXPECT_TRUE(b.Exists("Q1ABC-P.sum"));
    EXPECT_NE(b.File("Q1ABC-P.sum").find("Station     : Q1ABC/P\r\n"), std::string::npos);
}

TEST(ConfirmQuit, YesInEitherCaseEndsTheProgramAfterTheFooterAndTheSheet) {
    for (const char* answer : {"Y", "y"}) {
        SCOPED_TRACE(answer);
        // A new bench for each answer, so that the files and the exit of the first run cannot
        // satisfy the checks of the second.
        EditBench b;
        SetSmallScore(b.st);
        ASSERT_EQ(b.dir.ReplaceDurably("Q1ABC.all", LogHeaderText("Q1ABC")), 0);
        b.con.Type(answer);
        b.Run([&] { ConfirmQuit(b.lg.con, b.lg.st, b.lg.dir, b.lg.details); });
        ASSERT_TRUE(b.exit.has_value());
        EXPECT_EQ(b.exit->code, 0);
        EXPECT_EQ(b.exit->message, "");
        // The key is kept in upper case, so y is stored as Y too.
        EXPECT_EQ(b.st.entry.LastKey, 'Y');
        // The footer goes after the existing log text, which stays unchanged. Its figure is the
        // points total, 55, ending in column 61: 12 characters of label, 47 spaces and 2 digits.
        EXPECT_EQ(b.File("Q1ABC.all"), LogHeaderText("Q1ABC") + std::string(68, '_') + "\r\n\r\n" +
                                           "TOTAL SCORE:" + std::string(47, ' ') + "55\r\n");
        EXPECT_TRUE(b.Exists("Q1ABC.sum"));
        EXPECT_TRUE(b.Exists("Q1ABC.cbr"));
        // The screen is left plain, light gray on black.
        EXPECT_EQ(b.Row(21), std::string(80, ' '));
        EXPECT_EQ(b.AttrAt(40, 12).text(), LightGray);
        EXPECT_EQ(b.AttrAt(40, 12).back(), Black);
    }
}

TEST(ConfirmQuit, TheFarewellAndTheWritingMessage) {
    EditBench b;
    ASSERT_EQ(b.dir.ReplaceDurably("Q1ABC.all", LogHeaderText("Q1ABC")), 0);
    b.con.Type("Y");
    b.Run([&] { ConfirmQuit(b.lg.con, b.lg.st, b.lg.dir, b.lg.details); });
    // The screen is blank by the time the program ends, so the closing texts are looked up in the
    // snapshot that the console kept.
    ASSERT_TRUE(b.con.snapshot.has_value());
    const ScreenModel& shown = *b.con.snapshot;
    EXPECT_EQ(shown.RowText(21, 31, 53), "Writing Summary file...");
    EXPECT_EQ(shown.At(31, 21).attr.text(), LightGray);
    EXPECT_EQ(shown.At(31, 21).attr.back(), Black);
    int found = 0;
    for (int y = 1; y <= 20; ++y) {
        // The position found counts from 0 and screen columns from 1, hence the x + 1 below.
        std::size_t x = shown.RowText(y).find(FarewellText);
        if (x == std::string::npos) continue;
        ++found;
        EXPECT_LE(x + 1, 40u);
        EXPECT_EQ(shown.At(static_cast<int>(x) + 1, y).attr.text(), LightCyan);
        EXPECT_EQ(shown.At(static_cast<int>(x) + 1, y).attr.back(), Black);
    }
    // The farewell stands on a single row, above the writing message on row 21.
    EXPECT_EQ(found, 1);
    EXPECT_EQ(b.con.shortPauses, 26);
}

TEST(ConfirmQuit, TheFarewellsPlaceVariesWithTheClock) {
    std::set<std::pair<int, int>> places;
    for (int second = 0; second < 12; ++second) {
        EditBench b;
        // Only the second differs between the runs, so a change of place can come from nothing but
        // the clock.
        b.con.SetNow(2026, 12, 22, 10, 5, second);
        ASSERT_EQ(b.dir.ReplaceDurably("Q1ABC.all", LogHeaderText("Q1ABC")), 0);
        b.con.Type("Y");
        b.Run([&] { ConfirmQuit(b.lg.con, b.lg.st, b.lg.dir, b.lg.details); });
        ASSERT_TRUE(b.con.snapshot.has_value());
        // Searches the whole screen, unlike the test before, so that a farewell placed below row
        // 20 is found and fails the check.
        for (int y = 1; y <= 25; ++y) {
            std::size_t x = b.con.snapshot->RowText(y).find(FarewellText);
            if (x == std::string::npos) continue;
            EXPECT_LE(x + 1, 40u);
            EXPECT_LE(y, 20);
            places.emplace(static_cast<int>(x) + 1, y);
        }
    }
    // The set drops repeated places, so two seconds may share one; at least four of the twelve
    // runs must differ.
    EXPECT_GT(places.size(), 3u);
}

TEST(ConfirmQuit, DecliningRedrawsTheLogBoxEdgeAndReturnsToTheEntryField) {
    // Esc counts as a no, just like N in either case.
    for (std::uint8_t answer : {std::uint8_t('N'), std::uint8_t('n'), EscCode}) {
        SCOPED_TRACE(int(answer));
        EditBench b;
        b.st.entry.ActiveField = 2;
        b.st.entry.FieldCursor = 3;
        std::string prompt;
        int promptBack = -1;
        // Reads the prompt before the answer is given, because declining draws the box edge over
        // the same row.
        b.con.Do([&] {
            prompt = b.Row(22, 10, 46);
            // Column 48 lies beyond the last character of the prompt, which shows that the red bar
            // is wider than its text.
            promptBack = b.AttrAt(48, 22).back();
        });
        b.con.Key(answer);
        b.Run([&] { ConfirmQuit(b.lg.con, b.lg.st, b.lg.dir, b.lg.details); });
        EXPECT_FALSE(b.exit.has_value());
        EXPECT_TRUE(b.con.ScriptDone());
        EXPECT_EQ(prompt, "   Do you really want to quit?  (Y/N)");
        EXPECT_EQ(promptBack, Red);
        // The edge fills columns 10 to 56, its corner stands in 57, and 58 is blank again.
        EXPECT_EQ(b.Row(22, 10, 58), std::string(47, '\xC4') + "\xD9 ");
        EXPECT_EQ(b.AttrAt(10, 22).back(), Blue);
        EXPECT_EQ(b.AttrAt(10, 22).text(), LightGray);
        EXPECT_EQ(b.con.screen.ScreenCursorX(), 42);
        EXPECT_EQ(b.con.screen.ScreenCursorY(), 21);
        // The drawing colours must be those of the entry field again, or what is typed next would
        // appear in the colours of the box.
        EXPECT_EQ(b.con.screen.CurrentAttribute().back(), LightGray);
        EXPECT_EQ(b.con.screen.CurrentAttribute().text(), Blue);
        EXPECT_FALSE(b.Exists("Q1ABC.sum"));
    }
}

TEST(ConfirmQuit, AnExtendedKeyIsReadWholeAndIgnored) {
    EditBench b;
    // Scan codes that read as answers if taken for characters.
    b.con.Extended('Y').Extended('y').Extended('N').Type("x");
    // The script runs out without an answer. A no would have replaced the prompt with the box
    // edge, so the prompt still standing shows that neither the scan codes nor the x were taken
    // for one.
    b.Run([&] { ConfirmQuit(b.lg.con, b.lg.st, b.lg.dir, b.lg.details); });
    EXPECT_FALSE(b.exit.has_value());
    EXPECT_TRUE(b.con.ScriptDone());
    EXPECT_EQ(b.Row(22, 10, 46), "   Do you really want to quit?  (Y/N)");
}

TEST(ConfirmQuit, ALogThatCannotBeOpenedForTheFooterIsARunTimeError) {
    EditBench b;
    b.con.Type("Y");
    b.Run([&] { ConfirmQuit(b.lg.con, b.lg.st, b.lg.dir, b.lg.details); });
    ASSERT_TRUE(b.exit.has_value());
    EXPECT_EQ(b.exit->code, 2);
    EXPECT_EQ(b.exit->message, "Runtime error 2: cannot open Q1ABC.all (No such file or directory)");
    // The footer comes before the sheet, so its failure ends the program with no sheet written.
    EXPECT_FALSE(b.Exists("Q1ABC.sum"));
}

// The Cabrillo file is made from the log on disk: a log gone by then is reported as the
// footer's would be, and nothing is written.
TEST(ConfirmQuit, ALogThatCannotBeReadForTheCabrilloFileIsARunTimeError) {
    EditBench b;
    // Called directly, because through ConfirmQuit the missing log would already stop the program
    // at the footer.
    b.Run([&] { WriteExportFiles(b.lg.con, b.lg.st, b.lg.dir, StationDetails{}); });
    ASSERT_TRUE(b.exit.has_value());
    EXPECT_EQ(b.exit->code, 2);
    EXPECT_EQ(b.exit->message, "Runtime error 2: cannot open Q1ABC.all (No such file or directory)");
    EXPECT_FALSE(b.Exists("Q1ABC.cbr"));
}

}  // namespace
}  // namespace talven::testing
