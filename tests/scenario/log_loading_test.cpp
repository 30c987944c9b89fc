// Start-ups on an old log: what is read back, what the new log holds, and how the tours,
// points, band and number to send carry on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "console/keys.h"
#include "logfile/loader.h"
#include "model/formats.h"
#include "scenario/harness.h"
#include "scenario/log_lines.h"
#include "setup/dialogue.h"

namespace talven::testing {
namespace {

// Old logs go into a scenario's folder as text, the start-up is run on them, and the contest state
// in memory and the files on disk are compared with exact expected values. StartToSentNumber plays
// the keys up to the prompt that follows the load; the test of the reading message calls LoadLog
// itself. A load renames the old log to .bak and writes .all anew from what it understood, so
// expected logs begin with this header and hold re-derived point marks but no score footer.
const std::string Header = LogHeaderText("Q1ABC");

// Runs the start-up up to the number-to-send prompt, where the log has just been loaded.
void StartToSentNumber(Scenario& sc, std::string_view ownCall = "Q1ABC") {
    sc.con.Type(" ").Type(ownCall).Key(EnterCode);
    sc.Run();
    // A fatal assertion leaves only this helper, so the calling test runs on after a failure here.
    // The message is evaluated only on failure, when the run has ended and exit is set.
    ASSERT_FALSE(sc.Ended()) << sc.exit->message;
}

// The resize cuts as well as pads: Q3CCCCCCC becomes Q3CCCCCC. Behind these eight characters stand
// six marks, one for each band in band order.
std::string Entry(std::string_view call, std::string_view marks = "      ") {
    std::string entry(call);
    entry.resize(8, ' ');
    return entry + std::string(marks);
}

// A contest of seven QSOs over three tours and four bands, ending with a quit.
const std::string ContestLog =
    Header + LogQsoLine("DEC.22.2026", "3.5", "10:02", "Q1AAA", "0501", "0101") +
    LogQsoLine("DEC.22.2026", "3.5", "10:10", "Q1AAA", "0101", "0202") +  // a duplicate marked "1"
    LogQsoLine("DEC.22.2026", "7  ", "10:15", "Q1AAA", "0201", "0303") +
    LogQsoLine("DEC.22.2026", "3.5", "10:31", "Q1AAA", "0301", "0404") +  // half-hour passed
    LogQsoLine("DEC.22.2026", "14 ", "11:02", "Q2BBB", "0401", "0505") +  // new hour
    LogQsoLine("DEC.31.2001", "14 ", "11:03", "Q3CCCCCCC", "0501", "0606", '1', "SB") +
    LogQsoLine("DEC.22.2026", "28 ", "11:04", "Q4DDD", "0512", "0314") + ScoreFooterText(6);

// The same seven QSOs as the load writes them back: the second, a repeat of Q1AAA on 3.5 within
// the first tour, changes its mark from '1' to '-', and the footer is gone.
const std::string ContestLogAfterLoad =
    Header + LogQsoLine("DEC.22.2026", "3.5", "10:02", "Q1AAA", "0501", "0101") +
    LogQsoLine("DEC.22.2026", "3.5", "10:10", "Q1AAA", "0101", "0202", '-') +
    LogQsoLine("DEC.22.2026", "7  ", "10:15", "Q1AAA", "0201", "0303") +
    LogQsoLine("DEC.22.2026", "3.5", "10:31", "Q1AAA", "0301", "0404") +
    LogQsoLine("DEC.22.2026", "14 ", "11:02", "Q2BBB", "0401", "0505") +
    LogQsoLine("DEC.31.2001", "14 ", "11:03", "Q3CCCCCCC", "0501", "0606", '1', "SB") +
    LogQsoLine("DEC.22.2026", "28 ", "11:04", "Q4DDD", "0512", "0314");

// Holds for a load of ContestLog and of ContestLogAfterLoad alike, so no number here may depend on
// the marks or the footer of the file read.
void ExpectContestState(ContestState& st) {
    EXPECT_EQ(st.contest.Totals.QSOs, 7);
    EXPECT_EQ(st.contest.Totals.points, 6);
    // Index 0 is a filler, as bands count from 1. Band 2 is 3.5 with QSOs at 10:02, 10:10 and
    // 10:31: three QSOs but two points, because the one at 10:10 is the duplicate.
    const int bandQsos[] = {0, 0, 3, 1, 2, 0, 1};
    const int bandPoints[] = {0, 0, 2, 1, 2, 0, 1};
    for (int band = 1; band <= BandCount; ++band) {
        EXPECT_EQ(st.contest.BandStats[band].QSOs, bandQsos[band]) << band;
        EXPECT_EQ(st.contest.BandStats[band].points, bandPoints[band]) << band;
    }
    // 10:02, 10:10 and 10:15 make tour 1, 10:31 opens tour 2 by passing the half hour, and 11:02
    // opens tour 3 by the new hour.
    const int tourQsos[] = {0, 3, 1, 3, 0, 0, 0, 0, 0};
    const int tourPoints[] = {0, 2, 1, 3, 0, 0, 0, 0, 0};
    for (int tour = 1; tour <= TourCount; ++tour) {
        EXPECT_EQ(st.contest.TourStats[tour].QSOs, tourQsos[tour]) << tour;
        EXPECT_EQ(st.contest.TourStats[tour].points, tourPoints[tour]) << tour;
    }
    EXPECT_EQ(st.contest.TourIndex, 3);
    ASSERT_EQ(st.contest.StationCount, 4);
    // Only the marks of the tour of the last QSO are left.
    EXPECT_EQ(st.contest.StationTable[1], Entry("Q1AAA"));
    // A mark's place is the band's index: 14 is band 4, so the 1 stands fourth, and 28 is band 6,
    // so Q4DDD has its 1 in the last place.
    EXPECT_EQ(st.contest.StationTable[2], Entry("Q2BBB", "   1  "));
    EXPECT_EQ(st.contest.StationTable[3], Entry("Q3CCCCCC", "   1  "));
    EXPECT_EQ(st.contest.StationTable[4], Entry("Q4DDD", "     1"));
    EXPECT_EQ(st.contest.SuffixTable[4], "DDD");
    EXPECT_EQ(st.contest.CurrentBand, 6);
    EXPECT_EQ(st.contest.LastHour, 11);
    EXPECT_EQ(st.contest.LastMinute, 4);
    EXPECT_EQ(st.contest.RelayDigits, "14");
    // The next number joins the last two digits received to the last two sent: the last QSO
    // received 0314 and sent 0512, which gives 14 and 12.
    EXPECT_EQ(st.contest.SentNumber, "1412");

    // Must be fatal, since the lines below follow pointers up to entry 7.
    ASSERT_EQ(st.contest.QsoCount, 7);
    EXPECT_EQ(st.contest.QsoLineStore[2]->line,
              MakeQsoLine("DEC.22", "3.5", "10:10", "Q1AAA    ", "0101", "0202", '-'));
    // The stored line keeps all nine characters of the call that the station table cuts to eight.
    // It has no room for year and mode, which are held beside it.
    EXPECT_EQ(st.contest.QsoLineStore[6]->line,
              MakeQsoLine("DEC.31", "14 ", "11:03", "Q3CCCCCCC", "0501", "0606", '1'));
    EXPECT_EQ(st.contest.QsoLineStore[6]->year, "2001");
    EXPECT_EQ(st.contest.QsoLineStore[6]->mode, 2);
    EXPECT_EQ(st.contest.QsoLineStore[7]->year, "2026");
    EXPECT_EQ(st.contest.QsoLineStore[7]->mode, 1);
    EXPECT_TRUE(st.contest.UnstoredLogLines.empty());
}

TEST(LogLoading, RestartCarriesOnWhereTheLastRunStopped) {
    Scenario first;
    first.WriteFile("Q1ABC.all", ContestLog);
    StartToSentNumber(first);
    ExpectContestState(first.st());
    EXPECT_EQ(first.ReadFile("Q1ABC.all"), ContestLogAfterLoad);
    EXPECT_EQ(first.ReadFile("Q1ABC.bak"), ContestLog);
    EXPECT_EQ(first.Row(8, 41, 46), " 1412 ");

    // Starts on the files the first run left. The duplicate is now marked '-' and there is no
    // footer, yet the state must come out the same, and the backup is now the rewritten log.
    Scenario second(first.files);
    StartToSentNumber(second);
    ExpectContestState(second.st());
    EXPECT_EQ(second.ReadFile("Q1ABC.all"), ContestLogAfterLoad);
    EXPECT_EQ(second.ReadFile("Q1ABC.bak"), ContestLogAfterLoad);
}

TEST(LogLoading, ToursAreReDerivedFromTheTimes) {
    struct Case {
        const char* first;
        const char* second;
        bool newTour;
    };
    // A tour ends when the hour changes or minute 30 is reached. From 10:20 to 11:40 three such
    // boundaries pass but the index rises by just one, 10:30 itself belongs to the second half,
    // and 00:10 after 23:50 is a new hour although the clock reads less.
    const Case cases[] = {{"10:20", "11:40", true},
                          {"10:40", "10:50", false},
                          {"10:20", "10:40", true},
                          {"10:29", "10:30", true},
                          {"23:50", "00:10", true}};
    for (const Case& c : cases) {
        Scenario sc;
        sc.WriteFile("Q1ABC.all", Header + LogQsoLine("DEC.22.2026", "21 ", c.first, "Q1XYZ", "0001", "0101") +
                                      LogQsoLine("DEC.22.2026", "21 ", c.second, "Q1XYZ", "0101", "0202"));
        StartToSentNumber(sc);
        EXPECT_EQ(sc.st().contest.TourIndex, c.newTour ? 2 : 1) << c.first << " " << c.second;
        // Both QSOs are with the same station on the same band, so the second scores only if it
        // falls in a new tour; otherwise it is a duplicate worth nothing and marked '-'.
        EXPECT_EQ(sc.st().contest.Totals.points, c.newTour ? 2 : 1) << c.first << " " << c.second;
        EXPECT_EQ(sc.st().contest.QsoLineStore[2]->line.At(47), c.newTour ? '1' : '-') << c.first << " " << c.second;
    }
}

TEST(LogLoading, LineTooShortForACallStillMovesTheTour) {
    // Date, band and time are in place but the call's columns are blank, so this cannot be kept as
    // a QSO.
    const std::string dropped = "DEC.22.2026  7    CW  10:40" + std::string(30, ' ') + "X\r\n";
    Scenario sc;
    sc.WriteFile("Q1ABC.all", Header + LogQsoLine("DEC.22.2026", "21 ", "10:20", "Q1XYZ", "0001", "0101") + dropped +
                                  LogQsoLine("DEC.22.2026", "21 ", "10:45", "Q1XYZ", "0101", "0202"));
    StartToSentNumber(sc);
    EXPECT_EQ(sc.st().contest.Totals.QSOs, 2);
    EXPECT_EQ(sc.st().contest.Totals.points, 2);
    // The half hour is crossed once between 10:20 and 10:45, however many lines lie beyond it, so
    // the last QSO is in tour 2 and Q1XYZ scores a second time.
    EXPECT_EQ(sc.st().contest.TourIndex, 2);
    EXPECT_EQ(QsoLinesOf(sc.ReadFile("Q1ABC.all")).find("X\r\n"), std::string::npos);
}

TEST(LogLoading, OwnCallWithSlashNamesFilesWithDash) {
    Scenario sc;
    // Only the file names change the slash, which would otherwise separate folders; the header
    // keeps the call as typed. With no footer and no duplicate, the log is rewritten byte for
    // byte, so backup and new log can be compared with one text.
    const std::string log =
        LogHeaderText("Q1ABC/P") + LogQsoLine("DEC.22.2026", "1.8", "10:00", "Q2XYZ", "0001", "0101");
    sc.WriteFile("Q1ABC-P.all", log);
    StartToSentNumber(sc, "Q1ABC/P");
    EXPECT_EQ(sc.st().contest.LogFile, "Q1ABC-P.all");
    EXPECT_EQ(sc.ReadFile("Q1ABC-P.bak"), log);
    EXPECT_EQ(sc.ReadFile("Q1ABC-P.all"), log);
    EXPECT_EQ(sc.st().contest.Totals.QSOs, 1);
}

TEST(LogLoading, NoLogAsksForAKeyAndStartsAFreshLog) {
    Scenario sc;
    std::string shown;
    // The screen is copied between Enter and the blank that answers the question, since the
    // message is wiped once a key is pressed.
    sc.con.Type(" ").Type("Q1ABC/P").Key(EnterCode).Do([&] { shown = sc.Row(10, 38, 77); }).Type(" ");
    sc.Run();
    EXPECT_EQ(shown, "Q1ABC/P log is not found. OK?           ");
    EXPECT_EQ(sc.Row(10, 38, 77), std::string(40, ' '));
    EXPECT_EQ(sc.BackColourAt(38, 10), Blue);
    EXPECT_EQ(sc.ReadFile("Q1ABC-P.all"), LogHeaderText("Q1ABC/P"));
    // With no old log there is nothing to turn into a backup.
    EXPECT_FALSE(sc.FileExists("Q1ABC-P.bak"));
    EXPECT_EQ(sc.st().contest.SentNumber, "0000");
    EXPECT_EQ(sc.st().contest.RelayDigits, "00");
}

TEST(LogLoading, HeaderOnlyLogIsFoundAndKeepsTheNumberToSend) {
    Scenario sc;
    sc.WriteFile("Q1ABC.all", Header + ScoreFooterText(0));
    // Set before the start so that a change would show: a log without QSOs has no last line to
    // derive a number from. It still counts as found, so no key is typed for the missing-log
    // question.
    sc.st().contest.SentNumber = "4321";
    StartToSentNumber(sc);
    EXPECT_EQ(sc.ReadFile("Q1ABC.all"), Header);
    EXPECT_EQ(sc.st().contest.SentNumber, "4321");
    EXPECT_EQ(sc.st().contest.Totals.QSOs, 0);
}

// A console that lets a test look at the screen while the log is being read.
class WatchedConsole : public HeadlessConsole {
public:
    WatchedConsole() : HeadlessConsole(2026, 12, 22, 10, 5, 0) {}
    CalendarDate ReadDate() override {
        // An unset std::function throws when called, hence the test. The hook runs first, while
        // the screen is as the loader left it before asking for the date.
        if (onReadDate) onReadDate();
        return HeadlessConsole::ReadDate();
    }
    std::function<void()> onReadDate;
};

TEST(LogLoading, ReadingMessageStandsWhileTheLogIsRead) {
    MemoryFolder dir;
    dir.Write("Q1ABC-P.all", LogHeaderText("Q1ABC/P"));
    WatchedConsole con;
    FixedMemory memory(500000);
    Logger lg(con, dir, memory);
    // No start-up dialogue runs here, so the own call that LoadLog builds its file names and
    // message from is set by hand.
    lg.st.contest.OwnCall = "Q1ABC/P";
    std::string shown;
    con.onReadDate = [&] { shown = con.screen.RowText(10, 38, 77); };
    LoadLog(lg.con, lg.st, lg.dir);
    EXPECT_EQ(shown, "Reading Q1ABC/P log...                  ");
    EXPECT_EQ(con.screen.RowText(10, 38, 77), std::string(40, ' '));
}

TEST(LogLoading, LinesKeepTheirModeYearAndNineCharacterCall) {
    Scenario sc;
    // Midnight lies between the two QSOs, so the second is in a new tour and keeps its point
    // although both count as one station. Its mode PH is written back as SB.
    sc.WriteFile("Q1ABC.all", Header +
                                  LogQsoLine("DEC.31.2001", "21 ", "23:58", "Q1ABCDEFG", "0001", "0101", '1', "SB") +
                                  LogQsoLine("JAN.01.2002", "21 ", "00:01", "Q1ABCDEFX", "0101", "0202", '1', "PH"));
    StartToSentNumber(sc);
    EXPECT_EQ(QsoLinesOf(sc.ReadFile("Q1ABC.all")),
              LogQsoLine("DEC.31.2001", "21 ", "23:58", "Q1ABCDEFG", "0001", "0101", '1', "SB") +
                  LogQsoLine("JAN.01.2002", "21 ", "00:01", "Q1ABCDEFX", "0101", "0202", '1', "SB"));
    EXPECT_EQ(sc.st().contest.QsoLineStore[1]->line.Sub(20, 9), "Q1ABCDEFG");
    EXPECT_EQ(sc.st().contest.QsoLineStore[2]->year, "2002");
    // Two SB lines leave the current mode at 1, the value stored for CW lines; the mode is not
    // carried on from the log as the band is.
    EXPECT_EQ(sc.st().contest.CurrentMode, 1);
    // The two calls differ only in their ninth character: one station.
    EXPECT_EQ(sc.st().contest.StationCount, 1);
}

TEST(LogLoading, BlankSentNumberColumnReadsBackInPlace) {
    Scenario sc;
    sc.WriteFile("Q1ABC.all", Header + LogQsoLine("DEC.22.2026", "7  ", "10:00", "Q2XYZ", "    ", "0707"));
    StartToSentNumber(sc);
    // The four blanks are taken as the number 0000 and not skipped, or 0707 would be read as the
    // number sent. The next number is then 07 from the received one and 00 from the sent one.
    EXPECT_EQ(QsoLinesOf(sc.ReadFile("Q1ABC.all")), LogQsoLine("DEC.22.2026", "7  ", "10:00", "Q2XYZ", "0000", "0707"));
    EXPECT_EQ(sc.st().contest.RelayDigits, "07");
    EXPECT_EQ(sc.st().contest.SentNumber, "0700");
}

// Lines an earlier version wrote after an edit: numbers padded with blanks, and the number
// sent after an emptied received one, beginning with two blanks.
TEST(LogLoading, BlanksInsideNumbersOfAnOlderLogReadAsZeros) {
    Scenario sc;
    sc.WriteFile("Q1ABC.all", Header + LogQsoLine("DEC.22.2026", "7  ", "10:00", "Q2AAA", "0001", "0707") +
                                  LogQsoLine("DEC.22.2026", "7  ", "10:01", "Q2BBB", "0701", "394 ") +
                                  LogQsoLine("DEC.22.2026", "7  ", "10:02", "Q2CCC", "4 01", "?   ") +
                                  LogQsoLine("DEC.22.2026", "7  ", "10:03", "Q2DDD", "  01", "0808") +
                                  LogQsoLine("DEC.22.2026", "7  ", "10:04", "Q2EEE", "0801", "0909"));
    StartToSentNumber(sc);
    // Blanks after the first digit become zeros, so "394 " gives 3940. Leading blanks are passed
    // over and the zeros go behind: "  01" gives 0100, not 0001.
    EXPECT_EQ(QsoLinesOf(sc.ReadFile("Q1ABC.all")),
              LogQsoLine("DEC.22.2026", "7  ", "10:00", "Q2AAA", "0001", "0707") +
                  LogQsoLine("DEC.22.2026", "7  ", "10:01", "Q2BBB", "0701", "3940") +
                  // The blank inside the number sent ends its field: the received one is read from its second half.
                  LogQsoLine("DEC.22.2026", "7  ", "10:02", "Q2CCC", "4001", "0100") +
                  LogQsoLine("DEC.22.2026", "7  ", "10:03", "Q2DDD", "0100", "0808") +
                  LogQsoLine("DEC.22.2026", "7  ", "10:04", "Q2EEE", "0801", "0909"));
    EXPECT_EQ(sc.st().contest.SentNumber, "0901");
}

TEST(LogLoading, QsosPastTheCapacityAreKeptInTheLog) {
    std::string lines;
    for (int i = 0; i < 4; ++i)
        lines += LogQsoLine("DEC.22.2026", "3.5", "10:1" + std::to_string(i), "Q" + std::to_string(i) + "ABC",
                            "00" + TwoDigits(i + 1), "0" + std::to_string(i) + "1" + std::to_string(i));
    for (int capacity : {2, 0}) {
        Scenario sc;
        // 32000 bytes leave room for no QSO and each further 80 for one, so 32160 gives a capacity
        // of 2.
        sc.memory.bytes_ = 32000 + capacity * 80;
        sc.WriteFile("Q1ABC.all", Header + lines);
        StartToSentNumber(sc);
        EXPECT_EQ(sc.st().contest.QsoCapacity, capacity);
        EXPECT_EQ(sc.st().contest.QsoCount, capacity);
        EXPECT_EQ(sc.st().contest.Totals.QSOs, 4);
        // Fatal because back() on an empty list is undefined. Lines that find no room are kept as
        // text without their line end, which is added for the comparison; a line is 63 bytes with
        // it, so the fourth starts at 189.
        ASSERT_EQ(sc.st().contest.UnstoredLogLines.size(), 4u - capacity);
        EXPECT_EQ(sc.st().contest.UnstoredLogLines.back() + std::string(LineEnd), lines.substr(3 * 63));
        EXPECT_EQ(QsoLinesOf(sc.ReadFile("Q1ABC.all")), lines);
        // The relay comes from the last QSO read, whether it has a line in memory or not.
        EXPECT_EQ(sc.st().contest.RelayDigits, "13") << capacity;
        // The fourth QSO sent 0004 and received 0313.
        EXPECT_EQ(sc.st().contest.SentNumber, "1304") << capacity;
    }
}

TEST(LogLoading, AnyFileIsReadWithoutHarm) {
    const std::string good = LogQsoLine("DEC.22.2026", "14 ", "10:00", "Q2XYZ", "0001", "0101");
    std::string qso(good.substr(0, 61));
    std::string garbage;
    // The explicit length keeps the leading NUL, at which a plain literal would end.
    garbage += std::string("\0\x01\x1b[2J\x7f\x80\xff", 9) + "\n";
    garbage += qso + "\n";                              // LF
    garbage += "Q3ABC" + std::string(200, ':') + "\r";  // overlong, CR
    garbage += std::string(300, '\xc4') + "\r\n";
    garbage += "  " + qso.substr(0, 40) + std::string("\0\0", 2) + qso.substr(40) + "\r";  // NUL inside
    garbage += "SEP.01.2026  1.8  CW  12:00  Q4" + std::string(30, '\xdb') + "\r\n";
    garbage += "\x1a\x1a";
    garbage += qso.substr(0, 50) + std::string(10, ' ') + "9:9";  // no final line end
    Scenario sc;
    sc.WriteFile("Q1ABC.all", garbage);
    StartToSentNumber(sc);
    const std::string log = sc.ReadFile("Q1ABC.all");
    EXPECT_EQ(log.substr(0, Header.size()), Header);
    EXPECT_GE(sc.st().contest.Totals.QSOs, 2);
    // Every QSO counted must also have been written, and a written QSO line is 63 bytes with its
    // CR LF.
    EXPECT_EQ(sc.st().contest.Totals.QSOs, QsoLinesOf(log).size() / 63);
    // What was written reads back the same at the next start.
    Scenario again(sc.files);
    StartToSentNumber(again);
    EXPECT_EQ(again.ReadFile("Q1ABC.all"), log);
}

TEST(LogLoading, FirstLineWithoutDateTakesTodaysDate) {
    Scenario sc;
    std::string line = LogQsoLine("DEC.22.2026", "21 ", "10:00", "Q2XYZ", "0001", "0101");
    // Ten characters replace eleven, so all later columns move one to the left; band, time, call
    // and numbers must still be found.
    line.replace(0, 11, "22.12.2026");
    sc.WriteFile("Q1ABC.all", Header + line);
    StartToSentNumber(sc);
    EXPECT_EQ(QsoLinesOf(sc.ReadFile("Q1ABC.all")), LogQsoLine("DEC.22.2026", "21 ", "10:00", "Q2XYZ", "0001", "0101"));
    EXPECT_EQ(sc.st().contest.CurrentBand, 5);
}

}  // namespace
}  // namespace talven::testing
