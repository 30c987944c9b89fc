// The quit prompt and the closing sequence.
#include "edit/quit.h"

#include <cstdint>
#include <random>

#include "console/keys.h"
#include "logfile/config.h"
#include "logfile/exports.h"
#include "model/formats.h"
#include "screen/entry_fields.h"
#include "screen/primitives.h"
#include "sys/program_exit.h"
#include "sys/run_time_error.h"

namespace talven {
namespace {

// Columns 10-57 of the log box's bottom edge, which the prompt covered.
void RedrawLogBoxEdge(Logger& lg) {
    OpenPane(lg.con, 10, 22, 58, 22, Blue, LightGray);
    for (int i = 0; i < 47; ++i) lg.con.WriteChar(FrameBottom);
    lg.con.WriteChar(FrameBottomRight);
    lg.con.SetBackColour(LightGray);
    lg.con.SetTextColour(Blue);
    ReturnToActiveField(lg.con, lg.st);
}

// A generator of the farewell's own, seeded from the clock, so that its place varies
// from one quit to the next.
std::minstd_rand SeededFromClock(Console& con) {
    const CalendarDate date = con.ReadDate();
    const TimeOfDay time = con.ReadTime();
    std::seed_seq seed{date.year, date.month, date.day, time.hour, time.minute, time.second, time.hundredths};
    return std::minstd_rand(seed);
}

void ShowFarewell(Logger& lg) {
    OpenPane(lg.con, 1, 1, 80, 25, Black, LightCyan);
    std::minstd_rand random = SeededFromClock(lg.con);
    const int x = std::uniform_int_distribution<int>(1, 40)(random);
    const int y = std::uniform_int_distribution<int>(1, 20)(random);
    lg.con.MoveCursor(x, y);
    for (char c : FarewellText) {
        lg.con.WriteChar(static_cast<std::uint8_t>(c));
        lg.con.Pause(10);
    }
}

[[noreturn]] void CloseDown(Logger& lg) {
    WriteConfig(lg.st, lg.dir);
    ShowFarewell(lg);
    OpenPane(lg.con, 1, 21, 80, 21, Black, LightGray);
    lg.con.MoveCursor(31, 1);
    lg.con.WriteText("Writing Summary file...");
    AppendScoreFooter(lg);
    WriteSummaryFile(lg);
    // The log, its footer and the summary sheet are what the quit owes; an export that
    // cannot be written is said once the screen is gone, and the quit ends as ever.
    const std::string exportFailure = WriteExportFiles(lg, lg.details);
    lg.con.Pause(1000);
    ResetScreen(lg.con);
    if (exportFailure.empty()) throw ProgramExit{0, ""};
    throw ProgramExit{0, "talven: " + exportFailure, false, true};
}

std::string BandRow(std::string_view name, const Score& score) {
    return std::string(name) + RightAligned(score.QSOs, 8) + RightAligned(score.points, 9);
}

}  // namespace

std::string WriteExportFiles(Logger& lg, const StationDetails& details) {
    const CalendarDate date = lg.con.ReadDate();
    const TimeOfDay time = lg.con.ReadTime();
    return WriteExportFiles(lg.st, lg.dir, details, CalendarDay{date.year, date.month, date.day},
                            ClockTime{time.hour, time.minute, time.second});
}

void ConfirmQuit(Logger& lg) {
    OpenPane(lg.con, 10, 22, 48, 22, Red, White);
    lg.con.WriteText("   Do you really want to quit?  (Y/N)");
    for (;;) {
        std::uint8_t scan = 0;
        const std::uint8_t key = UpperCase(ReadKey(lg.con, scan));
        lg.st.LastKey = key;
        if (key == 'Y') CloseDown(lg);
        if (key == 'N' || key == EscCode) {
            RedrawLogBoxEdge(lg);
            return;
        }
    }
}

void AppendScoreFooter(Logger& lg) {
    int openErr = 0;
    int writeErr = 0;
    lg.dir.AppendDurably(lg.st.LogFile, ScoreFooterText(lg.st.Totals.points), openErr, writeErr);
    if (openErr != 0) RunTimeFileError(openErr, FileOperation::Open, lg.st.LogFile);
    if (writeErr != 0) RunTimeFileError(writeErr, FileOperation::Write, lg.st.LogFile);
}

std::string SummaryText(const ContestState& st) {
    const std::string rule(28, '-');
    std::string lines[] = {
        "Contest     : TALVEN CONTEST",
        std::string("Station     : ") + st.OwnCall,
        std::string("Date        : ") + st.DateText + "." + st.ContestYear,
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
        BandRow(BandName[1], st.BandStats[1]),
        BandRow(BandName[2], st.BandStats[2]),
        BandRow(BandName[3], st.BandStats[3]),
        BandRow(BandName[4], st.BandStats[4]),
        BandRow(BandName[5], st.BandStats[5]),
        BandRow(BandName[6], st.BandStats[6]),
        "",
        "TOTAL: " + RightAligned(st.Totals.QSOs, 4) + RightAligned(st.Totals.points, 9),
        "",
        rule,
        "",
        "FINAL SCORE:" + RightAligned(st.Totals.points, 8) + "  *        =        Total points",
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

void WriteSummaryFile(Logger& lg) {
    const std::string name = SummaryFileName(lg.st.LogBaseName);
    if (int err = lg.dir.ReplaceDurably(name, SummaryText(lg.st)); err != 0)
        RunTimeReplaceError(lg.dir, err, FileOperation::Write, name);
}

}  // namespace talven
