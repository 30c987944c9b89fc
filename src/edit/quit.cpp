// The quit prompt and the closing sequence.
#include "edit/quit.h"

#include <cstdint>
#include <random>

#include "console/keys.h"
#include "core/practice_sheet.h"
#include "logfile/config.h"
#include "logfile/exports.h"
#include "model/formats.h"
#include "practice/sheet.h"
#include "screen/main_screen.h"
#include "screen/practice_view.h"
#include "screen/primitives.h"
#include "sys/program_exit.h"
#include "sys/run_time_error.h"

namespace talven {
namespace {

// A generator of the farewell's own, seeded from the clock, so that its place varies
// from one quit to the next.
std::minstd_rand SeededFromClock(Console& con) {
    // The hundredths go into the seed as well, so two quits within the same second can still put
    // the farewell in different places.
    const CalendarDate date = con.ReadDate();
    const TimeOfDay time = con.ReadTime();
    std::seed_seq seed{date.year, date.month, date.day, time.hour, time.minute, time.second, time.hundredths};
    return std::minstd_rand(seed);
}

// Each character is followed by its own pause, so the time this takes grows with the length of
// FarewellText, and the closing sequence writes nothing meanwhile.
void ShowFarewell(Console& con) {
    OpenPane(con, 1, 1, 80, 25, Black, LightCyan);
    std::minstd_rand random = SeededFromClock(con);
    // The ranges keep the start well inside the 80 by 25 pane: from column 40, the furthest right,
    // 41 columns remain on the row, so a text of up to 41 characters fits wherever it starts.
    const int x = std::uniform_int_distribution<int>(1, 40)(random);
    const int y = std::uniform_int_distribution<int>(1, 20)(random);
    con.MoveCursor(x, y);
    for (char c : FarewellText) {
        con.WriteChar(static_cast<std::uint8_t>(c));
        con.Pause(10);
    }
}

// The practice sheet written beside the log and shown until a key is pressed.
void FinishPractice(Console& con, const ContestState& st, const Folder& dir, const PracticeSession& practice) {
    // The lines are made once and serve both the file and the screen, so the two cannot differ.
    const std::vector<std::string> lines = PracticeSheetNow(con, st, practice);
    const std::string name = PracticeSheetFileName(st.contest.LogBaseName);
    if (int err = dir.ReplaceDurably(name, PracticeSheetText(lines)); err != 0)
        RunTimeFileError(err, FileOperation::Write, name);
    ShowPracticeSheet(con, lines, name);
    std::uint8_t scan = 0;
    // Only the wait matters here, not the key: without it CloseDown would go on to reset the
    // screen and wipe the sheet.
    ReadKey(con, scan);
}

// A three-letter name and the count take 3 + 8 = 11 columns, as do "TOTAL: " and its count (7 + 4)
// in SummaryText, so the points line up there.
std::string BandRow(std::string_view name, const Score& score) {
    return std::string(name) + RightAligned(score.QSOs, 8) + RightAligned(score.points, 9);
}

}  // namespace

// Leaves by throwing ProgramExit, never by returning, so a catch-all in a caller would have to
// pass it on.
void CloseDown(Console& con, ContestState& st, const Folder& dir, const StationDetails& details,
               const PracticeSession* practice) {
    // Saved first, so that a later step that ends the program with an error does not cost the
    // settings.
    WriteConfig(st, dir);
    ShowFarewell(con);
    OpenPane(con, 1, 21, 80, 21, Black, LightGray);
    con.MoveCursor(31, 1);
    con.WriteText("Writing Summary file...");
    // This appends, so each closing adds a footer to the log. It comes before the exports, which
    // read the log back from the disk.
    AppendScoreFooter(st, dir);
    WriteSummaryFile(st, dir);
    // The log, its footer and the summary sheet are what the quit owes; an export that
    // cannot be written is said once the screen is gone, and the quit ends as ever.
    const std::string exportFailure = WriteExportFiles(con, st, dir, details);
    // The sheet waits for a key, so it comes after the footer, the summary and the exports have
    // been dealt with.
    if (practice != nullptr) FinishPractice(con, st, dir, *practice);
    con.Pause(1000);
    ResetScreen(con);
    if (exportFailure.empty()) throw ProgramExit{0, ""};
    throw ProgramExit{0, "talven: " + exportFailure, false, true};
}

// Takes the moment from the console's clock and hands on to the overload in logfile/exports. There
// the moment reaches the ADIF text only; the Cabrillo text is built without it.
std::string WriteExportFiles(Console& con, ContestState& st, const Folder& dir, const StationDetails& details) {
    const CalendarDate date = con.ReadDate();
    const TimeOfDay time = con.ReadTime();
    return WriteExportFiles(st, dir, details, CalendarDay{date.year, date.month, date.day},
                            ClockTime{time.hour, time.minute, time.second});
}

void ConfirmQuit(Console& con, ContestState& st, const Folder& dir, const StationDetails& details,
                 const PracticeSession* practice) {
    OpenPane(con, 10, 22, 48, 22, Red, White);
    con.WriteText("   Do you really want to quit?  (Y/N)");
    // Any key other than Y, N or Esc is read and passed over, and the prompt stays.
    for (;;) {
        std::uint8_t scan = 0;
        const std::uint8_t key = UpperCase(ReadKey(con, scan));
        st.entry.LastKey = key;
        // No return is needed after this call, since CloseDown does not come back.
        if (key == 'Y') CloseDown(con, st, dir, details, practice);
        if (key == 'N' || key == EscCode) {
            RedrawLogBoxEdge(con, st);
            return;
        }
    }
}

void AppendScoreFooter(ContestState& st, const Folder& dir) {
    int openErr = 0;
    int writeErr = 0;
    // Opening and writing report separately, so the run-time error can name the operation that
    // failed; zero in both means the footer is in the log.
    dir.AppendDurably(st.contest.LogFile, ScoreFooterText(st.contest.Totals.points), openErr, writeErr);
    if (openErr != 0) RunTimeFileError(openErr, FileOperation::Open, st.contest.LogFile);
    if (writeErr != 0) RunTimeFileError(writeErr, FileOperation::Write, st.contest.LogFile);
}

std::string SummaryText(const ContestState& st) {
    // The parentheses matter: with braces this would be a string of two characters, code 28 and a
    // dash, not 28 dashes.
    const std::string rule(28, '-');
    // Bands count from 1, so the table reads entries 1 to 6 and leaves entry 0 out. The total
    // comes from Totals and is not added up from the rows.
    std::string lines[] = {
        "Contest     : TALVEN CONTEST",
        std::string("Station     : ") + st.contest.OwnCall,
        std::string("Date        : ") + st.contest.DateText + "." + st.contest.ContestYear,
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
        rule,
        "",
        "SCORE  TABLE:",
        "",
        "Band    QSOs    QSOs    Mult",
        "               points",
        "",
        BandRow(BandName[1], st.contest.BandStats[1]),
        BandRow(BandName[2], st.contest.BandStats[2]),
        BandRow(BandName[3], st.contest.BandStats[3]),
        BandRow(BandName[4], st.contest.BandStats[4]),
        BandRow(BandName[5], st.contest.BandStats[5]),
        BandRow(BandName[6], st.contest.BandStats[6]),
        "",
        "TOTAL: " + RightAligned(st.contest.Totals.QSOs, 4) + RightAligned(st.contest.Totals.points, 9),
        "",
        rule,
        "",
        "FINAL SCORE:" + RightAligned(st.contest.Totals.points, 8) + "  *        =        Total points",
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
    };
    std::string text;
    for (const std::string& line : lines) text.append(line).append(LineEnd);
    return text;
}

void WriteSummaryFile(ContestState& st, const Folder& dir) {
    const std::string name = SummaryFileName(st.contest.LogBaseName);
    // Unlike the footer, the sheet is replaced whole, so repeated quits leave one copy. The
    // replacement can fail on a file other than the sheet itself, hence the error call that also
    // takes the folder.
    if (int err = dir.ReplaceDurably(name, SummaryText(st)); err != 0)
        RunTimeReplaceError(dir, err, FileOperation::Write, name);
}

}  // namespace talven
