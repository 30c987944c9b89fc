// Logging QSOs from the entry line: Enter and F12, the log file, duplicates, the relay
// exchange, the store limit and a log that can no longer be written.
#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <numeric>
#include <optional>

#include "app/main_loop.h"
#include "console/keys.h"
#include "model/formats.h"
#include "scenario/harness.h"
#include "sys/memory_folder.h"
#include "sys/program_exit.h"

namespace talven::testing {
namespace {

// Screen rows and columns count from 1; the entry line has its call field at column 21, the number
// to send at 32 to 35 and the number field at 40.
constexpr int Row21 = 21;
// The log takes its name from the own call, so this fits only scenarios started as Q1ABC.
const std::string LogName = "Q1ABC.all";

// The clock texts a QSO takes its time from; the running clock keeps them at the
// scenario's 10:05 too.
void SetClockTexts(Scenario& sc) {
    // Queued as a step of the script, so the texts change when the run reaches this point, not
    // when the helper is called.
    sc.con.Do([&sc] {
        sc.st().contest.HourText = "10";
        sc.st().contest.MinuteText = "05";
    });
}

// Leaves the QSO typed but not entered: the caller chains Enter, or puts another step in before it
// as LogAfter does.
HeadlessConsole& TypeQso(Scenario& sc, std::string_view call, std::string_view number) {
    return sc.con.Type(call).Key(TabCode).Type(number);
}

// The QSO lines of the log, without the header.
std::vector<std::string> LoggedLines(const Scenario& sc) {
    // Each line is copied into a string of its own, because content, which the loop reads through
    // views, ends with this function.
    std::vector<std::string> lines;
    std::string content = sc.ReadFile(LogName);
    for (std::string_view line : SplitLines(content))
        if (IsQsoLine(line)) lines.emplace_back(line);
    return lines;
}

// Sums the QSOs per minute from element 1 on; element 0 is left out of the total.
int MinuteTotal(const ContestState& st) {
    const auto& counts = st.contest.MinuteCounts;
    return std::accumulate(counts.begin() + 1, counts.end(), 0);
}

TEST(Logging, QsoIsAppendedToTheLogByteForByte) {
    Scenario sc;
    sc.StartUp("Q1ABC", "0001");
    SetClockTexts(sc);
    // Typed in small letters to show that the call is logged in capitals; 599 is split into 59 and
    // 9 and each part filled to two digits, giving 5909.
    TypeQso(sc, "q1xyz", "599").Key(EnterCode);
    sc.Run();
    EXPECT_EQ(sc.ReadFile(LogName),
              LogHeaderText("Q1ABC") + "DEC.22.2026  1.8  CW  10:05  Q1XYZ       0001     5909      1\r\n");
    const ContestState& st = sc.st();
    EXPECT_EQ(st.contest.Totals.QSOs, 1);
    EXPECT_EQ(st.contest.Totals.points, 1);
    EXPECT_EQ(st.contest.BandStats[1].QSOs, 1);
    EXPECT_EQ(st.contest.TourStats[1].points, 1);
    EXPECT_EQ(MinuteTotal(sc.st()), 1);
    ASSERT_EQ(st.contest.QsoCount, 1);
    // The stored line is the short form for the screen, without year and mode, so those two are
    // checked as fields of their own.
    EXPECT_EQ(st.contest.QsoLineStore[1]->line, "DEC.22   1.8 10:05 Q1XYZ      0001    5909    1");
    EXPECT_EQ(st.contest.QsoLineStore[1]->year, "2026");
    EXPECT_EQ(st.contest.QsoLineStore[1]->mode, 1);
    // The entry line is empty again and the next number to send carries the relay digits.
    EXPECT_EQ(st.entry.CallField, "");
    EXPECT_EQ(st.entry.NumberField, "");
    EXPECT_EQ(st.contest.RelayDigits, "09");
    // The last two digits received, 09 of 5909, go in front of the own 01.
    EXPECT_EQ(st.contest.SentNumber, "0901");
    EXPECT_EQ(sc.Row(Row21, 32, 35), "0901");
}

TEST(Logging, RepeatOnTheSameBandIsADuplicateAndAnotherBandScores) {
    Scenario sc;
    sc.StartUp("Q1ABC", "0001");
    SetClockTexts(sc);
    TypeQso(sc, "Q1XYZ", "11").Key(EnterCode);
    TypeQso(sc, "Q1XYZ", "22").Key(EnterCode);
    // Checked in mid-script, since the third QSO changes these same counters before Run returns.
    sc.con.Do([&] {
        EXPECT_EQ(sc.st().contest.Totals.QSOs, 2);
        EXPECT_EQ(sc.st().contest.Totals.points, 1);
        // The call fills eight columns and one column per band follows: a 1 in the ninth is 1.8
        // MHz, and the QSO on 3.5 MHz later adds one in the tenth.
        EXPECT_EQ(sc.st().contest.StationTable[1], "Q1XYZ   1     ");
    });
    sc.con.Extended(AltB);
    TypeQso(sc, "Q1XYZ", "33").Key(EnterCode);
    sc.Run();

    std::vector<std::string> lines = LoggedLines(sc);
    ASSERT_EQ(lines.size(), 3u);
    // Offset 60 is the last column of a log line, so this also shows that nothing follows the
    // point mark.
    EXPECT_EQ(lines[0].substr(60), "1");
    EXPECT_EQ(lines[1].substr(60), "-");
    EXPECT_EQ(lines[2].substr(60), "1");
    EXPECT_EQ(lines[2].substr(13, 3), "3.5");
    const ContestState& st = sc.st();
    EXPECT_EQ(st.contest.BandStats[1].QSOs, 2);
    EXPECT_EQ(st.contest.BandStats[1].points, 1);
    EXPECT_EQ(st.contest.BandStats[2].QSOs, 1);
    EXPECT_EQ(st.contest.BandStats[2].points, 1);
    EXPECT_EQ(st.contest.Totals.QSOs, 3);
    EXPECT_EQ(st.contest.Totals.points, 2);
    EXPECT_EQ(st.contest.TourStats[1].QSOs, 3);
    EXPECT_EQ(MinuteTotal(sc.st()), 3);
    EXPECT_EQ(st.contest.StationCount, 1);
    EXPECT_EQ(st.contest.StationTable[1], "Q1XYZ   11    ");
    // At counts from 1, so 47 is the last column of the stored line, where a duplicate has a dash
    // instead of its point.
    EXPECT_EQ(st.contest.QsoLineStore[2]->line.At(47), '-');
}

// The number is cut into two halves of two digits, each filled with a zero: 35 becomes 03 and 05,
// 123 becomes 12 and 03. The second half then leads the next number sent, so 123 gives 0301.
TEST(Logging, ReceivedNumberIsWidenedAndRelayedToTheNextNumberSent) {
    const struct {
        const char* typed;
        const char* logged;
        const char* nextSent;
    } cases[] = {{"7", "0007", "0701"}, {"35", "0305", "0501"}, {"123", "1203", "0301"}, {"4567", "4567", "6701"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new scenario for each case, as relay digits or a station left from the case before
        // would change the result.
        Scenario sc;
        sc.StartUp("Q1ABC", "0001");
        SetClockTexts(sc);
        TypeQso(sc, "Q1XYZ", c.typed).Key(EnterCode);
        sc.Run();
        std::vector<std::string> lines = LoggedLines(sc);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].substr(50, 4), c.logged);
        EXPECT_EQ(sc.st().contest.SentNumber, c.nextSent);
    }
}

// Both calls are logged with all nine characters, but stations are told apart by the first eight.
// Q1ABCDEGX and Q1ABCDEGY share Q1ABCDEG, so the second counts as a duplicate on the same band.
TEST(Logging, NineCharacterCallsDifferingInTheLastAreOneStation) {
    Scenario sc;
    sc.StartUp("Q1ABC", "0001");
    SetClockTexts(sc);
    // Eight typed, then one more put in before the last.
    sc.con.Type("Q1ABCDEX").Extended(Left).Type("G").Key(TabCode).Type("1").Key(EnterCode);
    sc.con.Type("Q1ABCDEY").Extended(Left).Type("G").Key(TabCode).Type("1").Key(EnterCode);
    sc.Run();
    std::vector<std::string> lines = LoggedLines(sc);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(29, 12), "Q1ABCDEGX   ");
    EXPECT_EQ(lines[1].substr(29, 12), "Q1ABCDEGY   ");
    EXPECT_EQ(lines[1].substr(60), "-");
    EXPECT_EQ(sc.st().contest.StationCount, 1);
}

// What Enter and F12 do for each way the two fields can be filled; the number is typed
// after a Tab, so the key comes from the number field.
struct KeyCase {
    const char* name;
    std::uint8_t scan;  // 0 for Enter, else the F12 scan code
    const char* call;
    const char* number;
    // 1 is the call field, 2 the number field.
    int activeField;
    // Counted from 1 within the field; the position after the typed 59 is 3.
    int fieldCursor;
    // The field's first column plus fieldCursor less one: 40 + 3 - 1 = 42 in the number field, 21
    // for an empty call field.
    int cursorX;
    bool logged;
};

TEST(Logging, EnterAndF12ByTheFilledFields) {
    // A QSO is logged only with both fields filled and a plausible call. With the number alone the
    // cursor goes to the call field; a refused call leaves it where it was, after the number.
    const KeyCase cases[] = {
        {"Enter, both empty", 0, "", "", 2, 1, 40, false},
        {"F12, both empty", F12, "", "", 2, 1, 40, false},
        {"Enter, call only", 0, "Q1XYZ", "", 2, 1, 40, false},
        {"F12, call only", F12, "Q1XYZ", "", 2, 1, 40, false},
        {"Enter, number only", 0, "", "59", 1, 1, 21, false},
        {"F12, number only", F12, "", "59", 1, 1, 21, false},
        {"Enter, both", 0, "Q1XYZ", "59", 1, 1, 21, true},
        {"F12, both", F12, "Q1XYZ", "59", 1, 1, 21, true},
        {"Enter, implausible call", 0, "QXYZ", "59", 2, 3, 42, false},
        {"F12, short call", F12, "XYZ", "59", 2, 3, 42, false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario sc;
        sc.StartUp("Q1ABC", "0001");
        sc.con.Type(c.call).Key(TabCode).Type(c.number);
        // F12 reaches the program as an extended key with a scan code, Enter as a plain character.
        if (c.scan == 0) {
            sc.con.Key(EnterCode);
        } else {
            sc.con.Extended(c.scan);
        }
        sc.Run();
        EXPECT_EQ(sc.st().contest.Totals.QSOs, c.logged ? 1 : 0);
        EXPECT_EQ(LoggedLines(sc).size(), c.logged ? 1u : 0u);
        EXPECT_EQ(sc.st().entry.ActiveField, c.activeField);
        EXPECT_EQ(sc.st().entry.FieldCursor, c.fieldCursor);
        EXPECT_EQ(sc.con.screen.ScreenCursorX(), c.cursorX);
        EXPECT_EQ(sc.con.screen.ScreenCursorY(), Row21);
        // A logged QSO empties both fields, so only a refused one can be compared with what was
        // typed.
        if (!c.logged) {
            EXPECT_EQ(sc.st().entry.CallField, c.call);
            EXPECT_EQ(sc.st().entry.NumberField, c.number);
        }
    }
}

TEST(Logging, F12WithOnlyANumberPutsTheCursorAfterTheCall) {
    // The call is empty here, so "after the call" is its first column.
    Scenario sc;
    sc.StartUp("Q1ABC", "0001");
    sc.con.Key(TabCode).Type("59").Extended(F12);
    sc.Run();
    EXPECT_EQ(sc.st().entry.ActiveField, 1);
    // The length of the empty call, 0, plus one.
    EXPECT_EQ(sc.st().entry.FieldCursor, 1);
}

TEST(Logging, QsosPastTheStoreAreCountedAndWrittenButGetNoLine) {
    Scenario sc;
    // Set before the run, because the program works out QsoCapacity from the memory it finds.
    sc.memory.bytes_ = 32000 + 80;  // room for one QSO line
    sc.StartUp("Q1ABC", "0001");
    SetClockTexts(sc);
    TypeQso(sc, "Q1XYZ", "11").Key(EnterCode);
    TypeQso(sc, "Q2XYZ", "22").Key(EnterCode);
    sc.Run();
    const ContestState& st = sc.st();
    EXPECT_EQ(st.contest.QsoCapacity, 1);
    // The count of stored lines stops at the capacity, while totals, points and stations go on
    // with the second QSO.
    EXPECT_EQ(st.contest.QsoCount, 1);
    EXPECT_EQ(st.contest.Totals.QSOs, 2);
    EXPECT_EQ(st.contest.Totals.points, 2);
    EXPECT_EQ(st.contest.StationCount, 2);
    std::vector<std::string> lines = LoggedLines(sc);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(st.contest.UnstoredLogLines.size(), 1u);
    // The QSO without a stored line is kept as its full log line, without the line end.
    EXPECT_EQ(st.contest.UnstoredLogLines[0], lines[1]);
}

// Runs one QSO whose log has been taken away just before Enter, by what damage does.
Scenario& LogAfter(Scenario& sc, const std::function<void()>& damage) {
    sc.StartUp("Q1ABC", "0001");
    SetClockTexts(sc);
    // The damage comes after the typing and before Enter, so the program has started normally and
    // meets it only when it writes the QSO.
    TypeQso(sc, "Q1XYZ", "599").Do(damage).Key(EnterCode);
    sc.Run();
    return sc;
}

// Covers each place where a logged QSO leaves a trace, so a QSO that did not reach the file must
// not appear in totals, band, tour, minutes, stations or stored lines.
void ExpectNothingCounted(const ContestState& st) {
    EXPECT_EQ(st.contest.Totals.QSOs, 0);
    EXPECT_EQ(st.contest.Totals.points, 0);
    EXPECT_EQ(st.contest.BandStats[1].QSOs, 0);
    EXPECT_EQ(st.contest.TourStats[1].QSOs, 0);
    EXPECT_EQ(MinuteTotal(st), 0);
    EXPECT_EQ(st.contest.StationCount, 0);
    EXPECT_EQ(st.contest.QsoCount, 0);
    EXPECT_TRUE(st.contest.UnstoredLogLines.empty());
}

TEST(Logging, MissingLogEndsTheProgramWithDiskWritingError) {
    // Real files are needed here, since the test removes the log through std::filesystem behind
    // the program's back.
    Scenario sc(RunFiles::OnDisk());
    std::int64_t before = 0;
    LogAfter(sc, [&] {
        std::filesystem::remove(sc.FilePath(LogName));
        before = sc.con.NowMs();
    });
    ASSERT_TRUE(sc.Ended());
    EXPECT_EQ(sc.ExitCode(), 0);
    // The 2 is the system's error number for a missing file, ENOENT; the blank after it is on the
    // screen only, not in the exit message.
    EXPECT_EQ(sc.Row(1, 1, 21), "DISK WRITING ERROR 2 ");
    EXPECT_EQ(sc.exit->message, "DISK WRITING ERROR 2");
    EXPECT_EQ(sc.TextColourAt(1, 1), LightGray);
    EXPECT_EQ(sc.BackColourAt(1, 1), Black);
    // The entry line is gone too, so the message does not stand over the remains of the main
    // screen.
    EXPECT_EQ(sc.Row(21), std::string(80, ' '));
    // The message stays for at least three seconds on the scenario's clock, counted from just
    // before Enter.
    EXPECT_GE(sc.con.NowMs() - before, 3000);
    // The append must not create the file anew, which would leave a log without its header.
    EXPECT_FALSE(sc.FileExists(LogName));
    ExpectNothingCounted(sc.st());
}

TEST(Logging, LogReplacedByAFolderEndsTheProgramAndStaysUntouched) {
    Scenario sc(RunFiles::OnDisk());
    LogAfter(sc, [&] {
        std::filesystem::remove(sc.FilePath(LogName));
        std::filesystem::create_directory(sc.FilePath(LogName));
    });
    ASSERT_TRUE(sc.Ended());
    EXPECT_EQ(sc.ExitCode(), 0);
    EXPECT_EQ(sc.Row(1, 1, 19), "DISK WRITING ERROR ");
    // Only the presence of an error number is checked, not which one the system gives for a
    // folder.
    EXPECT_NE(sc.Row(1, 20, 20), " ");
    EXPECT_TRUE(std::filesystem::is_directory(sc.FilePath(LogName)));
    EXPECT_TRUE(std::filesystem::is_empty(sc.FilePath(LogName)));
    ExpectNothingCounted(sc.st());
}

TEST(Logging, FailedWriteEndsWithTheRunTimeErrorAndCountsNothing) {
    // Put together without Scenario so that the MemoryFolder can be told to fail the append to the
    // log with a full disk.
    HeadlessConsole con{2026, 12, 22, 10, 5, 0};
    MemoryFolder dir;
    FixedMemory memory{500000};
    Logger lg{con, dir, memory};
    dir.FailCall(FolderCall::Append, ENOSPC, LogName);
    // The start-up dialogue keyed by hand: the own call first, the number to send after it.
    con.Type(" ").Type("Q1ABC").Key(EnterCode).Type(" ").Key(EscCode).Type("0001").Key(EnterCode);
    con.Type("Q1XYZ").Key(TabCode).Type("599").Key(EnterCode);
    const std::optional<ProgramExit> exit = RunScript(con, [&lg] { RunProgram(lg); });
    ASSERT_TRUE(exit.has_value());
    // A failed write ends with code 101, unlike a missing log, which ends with 0 after its
    // message.
    EXPECT_EQ(exit->code, 101);
    EXPECT_EQ(exit->message, "Runtime error 101: cannot write Q1ABC.all (No space left on device)");
    ExpectNothingCounted(lg.st);
}

}  // namespace
}  // namespace talven::testing
