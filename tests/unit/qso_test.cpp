// The QSO value: built from the entry line, a log line and a memory line; its own lines;
// registering it, replaying its tour and the relay rule.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "model/formats.h"
#include "model/qso.h"
#include "model/qso_register.h"
#include "model/tours.h"

namespace talven {
namespace {

Qso MakeQso(std::string date, int band, int mode, std::string time, std::string call, std::string sent,
            std::string received, char mark) {
    return Qso{std::move(date),     band, mode, std::move(time), std::move(call), std::move(sent),
               std::move(received), mark};
}

void ExpectSameQso(const Qso& got, const Qso& expected, const std::string& label) {
    EXPECT_EQ(got.date, expected.date) << label;
    EXPECT_EQ(got.band, expected.band) << label;
    EXPECT_EQ(got.mode, expected.mode) << label;
    EXPECT_EQ(got.time, expected.time) << label;
    EXPECT_EQ(got.call, expected.call) << label;
    EXPECT_EQ(got.sent, expected.sent) << label;
    EXPECT_EQ(got.received, expected.received) << label;
    EXPECT_EQ(got.pointMark, expected.pointMark) << label;
}

struct WithState : ::testing::Test {
    std::unique_ptr<ContestState> owned = std::make_unique<ContestState>();
    ContestState& st = *owned;
};

TEST_F(WithState, TheEntryLineGivesThePaddedCallTheWidenedNumberAndTheMinute) {
    struct Case {
        const char* call;
        const char* number;
        std::string call9;
        std::string received;
    };
    const Case cases[] = {
        {"Q1AB", "5", "Q1AB     ", "0005"},   {"Q1AB", "12", "Q1AB     ", "0102"},
        {"Q1AB", "123", "Q1AB     ", "1203"}, {"Q9LONGCAL", "0712", "Q9LONGCAL", "0712"},
        {"Q1AB", "1?", "Q1AB     ", "010?"},
    };
    st.contest.DateText = "DEC.22";
    st.contest.ContestYear = "2026";
    st.contest.HourText = "09";
    st.contest.MinuteText = "07";
    st.contest.CurrentBand = 4;
    st.contest.CurrentMode = 1;
    st.contest.SentNumber = "0901";
    for (const Case& c : cases) {
        st.entry.CallField = c.call;
        st.entry.NumberField = c.number;
        ExpectSameQso(QsoOfEntry(st), MakeQso("DEC.22.2026", 4, 1, "09:07", c.call9, "0901", c.received, '1'), c.call);
        // The entry line itself is left as typed.
        EXPECT_EQ(st.entry.CallField, c.call);
        EXPECT_EQ(st.entry.NumberField, c.number);
    }
}

TEST(QsoOfLogLine, TakesEachFieldAndTheDateInForce) {
    struct Case {
        std::string line;
        std::string dateInForce;
        Qso expected;
    };
    const Case cases[] = {
        {"DEC.22.2026  14   CW  10:05  K1AA        0001     0712      1", "DEC.22.2026",
         MakeQso("DEC.22.2026", 4, 1, "10:05", "K1AA     ", "0001", "0712", '1')},
        {"DEC.21.2025  3.5  SB  23:58  Q9LONGCAL   1201     0345      -", "DEC.21.2025",
         MakeQso("DEC.21.2025", 2, 2, "23:58", "Q9LONGCAL", "1201", "0345", '-')},
        // A line whose date does not open with a month takes the one before it.
        {"12.31.2026   28   CW  00:01  Q2XYZ       0003     0005      1", "JAN.01.2027",
         MakeQso("JAN.01.2027", 6, 1, "00:01", "Q2XYZ    ", "0003", "0005", '1')},
        // A line too short for its point mark reads as a point.
        {"DEC.22.2026  7    CW  10:05  K1AA        0001     0712", "DEC.22.2026",
         MakeQso("DEC.22.2026", 3, 1, "10:05", "K1AA     ", "0001", "0712", '1')},
    };
    for (const Case& c : cases) ExpectSameQso(QsoOfLogLine(ReadLogLine(c.line), c.dateInForce), c.expected, c.line);
}

TEST(QsoOfMemoryLine, TakesTheYearAndTheModeKeptBesideTheLineOrTheFallbacks) {
    struct Case {
        const char* year;
        int mode;
        std::string date;
        int expectedMode;
    };
    const Case cases[] = {
        {"2025", 2, "DEC.22.2025", 2},
        {"", 1, "DEC.22.2026", 1},
        {"25", 0, "DEC.22.2026", 1},
        {"2024", 3, "DEC.22.2024", 1},
    };
    for (const Case& c : cases) {
        StoredQso stored;
        stored.line = MakeQsoLine("DEC.22", "20 ", "10:10", "Q9LONGCAL", "1201", "0345", '-');
        stored.year = c.year;
        stored.mode = static_cast<std::uint8_t>(c.mode);
        ExpectSameQso(QsoOfMemoryLine(stored, "2026", 1),
                      MakeQso(c.date, 4, c.expectedMode, "10:10", "Q9LONGCAL", "1201", "0345", '-'), c.year);
    }
}

// Each line laid out column by column, and read back to the QSO it was built from.
TEST(QsoLines, LogLineAndMemoryLineOfEachQsoAndBackAgain) {
    struct Case {
        Qso qso;
        std::string logLine;
        std::string memoryLine;
    };
    const Case cases[] = {
        {MakeQso("DEC.22.2026", 4, 1, "10:05", "K1AA     ", "0001", "0712", '1'),
         "DEC.22.2026  14   CW  10:05  K1AA        0001     0712      1",
         "DEC.22   14  10:05 K1AA       0001    0712    1"},
        {MakeQso("DEC.21.2025", 1, 2, "23:58", "Q9LONGCAL", "1201", "0345", '-'),
         "DEC.21.2025  1.8  SB  23:58  Q9LONGCAL   1201     0345      -",
         "DEC.21   1.8 23:58 Q9LONGCAL  1201    0345    -"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LogLineOf(c.qso), c.logLine);
        const StoredQso memory = MemoryLineOf(c.qso);
        EXPECT_EQ(memory.line, c.memoryLine);
        ExpectSameQso(QsoOfLogLine(ReadLogLine(c.logLine), c.qso.date), c.qso, "log line " + c.logLine);
        ExpectSameQso(QsoOfMemoryLine(memory, "2001", 1), c.qso, "memory line " + c.memoryLine);
    }
}

TEST(RelayDigitsOf, TheLastTwoCharactersOfTheNumberReceived) {
    const std::pair<const char*, const char*> cases[] = {
        {"0712", "12"}, {"1234", "34"}, {"0005", "05"}, {"010?", "0?"}, {"12", ""},
    };
    for (const auto& [received, digits] : cases) {
        Qso qso;
        qso.received = received;
        EXPECT_EQ(RelayDigitsOf(qso), digits) << received;
    }
}

// One run of QSOs, each registered after its tour was replayed: the point marks, the tour
// each lands in and the counts show the duplicate rule and the tours together.
TEST_F(WithState, RegisteringAfterTheTourReplayScoresEachStationOncePerBandAndTour) {
    struct Step {
        const char* time;
        const char* call;
        int band;
        char mark;
        int tour;
    };
    const Step steps[] = {
        {"10:05", "Q1AA     ", 4, '1', 1},
        {"10:06", "Q1AA     ", 4, '-', 1},
        {"10:07", "Q1AA     ", 5, '1', 1},
        // The ninth character plays no part in telling stations apart.
        {"10:08", "Q1AAAAAAB", 4, '1', 1},
        {"10:09", "Q1AAAAAAC", 4, '-', 1},
        // Minute 30 passed: a new tour, and the station scores again.
        {"10:31", "Q1AA     ", 4, '1', 2},
        {"10:59", "Q1AA     ", 4, '-', 2},
        // A new hour, even before minute 30.
        {"11:01", "Q1AA     ", 4, '1', 3},
        // An hour that cannot be read still lets minute 30 pass.
        {"1X:40", "Q1AA     ", 4, '1', 4},
        // A line that ended before its time starts nothing.
        {"", "Q1AA     ", 4, '-', 4},
    };
    TourReplay replay;
    int qsos = 0;
    for (const Step& step : steps) {
        Qso qso;
        qso.time = step.time;
        qso.call = step.call;
        qso.band = step.band;
        ReplayTour(st, replay, qso);
        EXPECT_EQ(RegisterQso(st, qso), step.mark) << step.time << " " << step.call;
        EXPECT_EQ(st.contest.TourIndex, step.tour) << step.time;
        EXPECT_EQ(st.entry.DupeFlag, step.mark == '-' ? 1 : 0) << step.time;
        EXPECT_EQ(st.contest.Totals.QSOs, ++qsos);
    }
    EXPECT_EQ(st.contest.Totals.points, 6);
    EXPECT_EQ(st.contest.BandStats[5].points, 1);
    EXPECT_EQ(st.contest.TourStats[1].QSOs, 5);
    EXPECT_TRUE(replay.found);
    EXPECT_EQ(replay.hour, 0);
    EXPECT_EQ(replay.minute, 40);
}

TEST(ReplayTour, StartsFromNoTimeSeen) {
    std::unique_ptr<ContestState> st = std::make_unique<ContestState>();
    TourReplay replay;
    EXPECT_FALSE(replay.found);
    Qso qso;
    qso.time = "23:45";
    ReplayTour(*st, replay, qso);
    EXPECT_EQ(replay.lastHour, 23);
    EXPECT_EQ(replay.lastMinute, 45);
    EXPECT_EQ(st->contest.TourIndex, 1);
}

}  // namespace
}  // namespace talven
