// Loading the log and writing it afresh from memory, on a folder in memory: what they
// rebuild, and the entry line they leave as it was.
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "logfile/loader.h"
#include "logfile/rewrite.h"
#include "model/formats.h"
#include "scenario/log_lines.h"
#include "sys/memory_folder.h"

namespace talven {
namespace {

using testing::LogQsoLine;

// Answers what LoadLog asks of its host without screen or keyboard. The day is fixed to the date
// of the log lines below, so the results do not depend on when the tests run.
class QuietHost final : public LoadHost {
public:
    void ShowReading(const ContestState&) override {}
    void ConfirmNotFound(const ContestState&) override {}
    CalendarDay Today() override { return CalendarDay{2026, 12, 22}; }
};

struct Reload : ::testing::Test {
    Reload() {
        // The log's file names are built from this call, so it must match the "Q1ABC" files that
        // the tests write.
        st.contest.OwnCall = "Q1ABC";
        st.contest.QsoCapacity = QsoStoreSize;
        st.contest.SentNumber = "0001";
        // A QSO half typed while the log is read or written afresh.
        st.entry.CallField = "Q7TY";
        st.entry.NumberField = "12";
        st.entry.ActiveField = 2;
        st.entry.FieldCursor = 3;
    }
    void ExpectEntryLineAsTyped() const {
        EXPECT_EQ(st.entry.CallField, "Q7TY");
        EXPECT_EQ(st.entry.NumberField, "12");
        EXPECT_EQ(st.entry.ActiveField, 2);
        EXPECT_EQ(st.entry.FieldCursor, 3);
    }

    std::unique_ptr<ContestState> owned = std::make_unique<ContestState>();
    // Members are initialised in the order of declaration, so owned must stay above this
    // reference.
    ContestState& st = *owned;
    MemoryFolder dir;
    QuietHost host;
};

// The second QSO passes on what the first received: 0712 ends in 12, and 1201 begins with it.
const std::string TwoQsos = LogHeaderText("Q1ABC") + LogQsoLine("DEC.22.2026", "14 ", "10:05", "K1AA", "0701", "0712") +
                            LogQsoLine("DEC.22.2026", "7  ", "10:40", "K2BB", "1201", "0345");

TEST_F(Reload, LoadingCarriesOnTheExchangeTheClockAndTheBandOfTheLastQso) {
    dir.Write("Q1ABC.all", TwoQsos);
    LoadLog(st, dir, host);
    ExpectEntryLineAsTyped();
    EXPECT_EQ(st.contest.QsoCount, 2);
    EXPECT_EQ(st.contest.TourIndex, 2);
    EXPECT_EQ(st.contest.RelayDigits, "45");
    // The last received number, 0345, supplies the 45 in front; the back half, 01, stays.
    EXPECT_EQ(st.contest.SentNumber, "4501");
    EXPECT_EQ(st.contest.CurrentBand, 3);
    EXPECT_EQ(st.contest.LastHour, 10);
    EXPECT_EQ(st.contest.LastMinute, 40);
    // Loading leaves a copy of the log under .bak and must not change the log itself.
    EXPECT_EQ(dir.Read("Q1ABC.bak"), TwoQsos);
    EXPECT_EQ(dir.Read("Q1ABC.all"), TwoQsos);
}

TEST_F(Reload, RewritingCountsAgainAndLeavesTheEntryLine) {
    dir.Write("Q1ABC.all", TwoQsos);
    LoadLog(st, dir, host);
    // Turns the second QSO into a repeat of the first: same station and band, one minute later and
    // so in the same tour. It is marked '1' on purpose, since rewriting must judge the points
    // again: two QSOs, one point, and the mark becomes '-'.
    st.contest.QsoLineStore[2]->line = MakeQsoLine("DEC.22", "14 ", "10:06", "K1AA     ", "1201", "0345", '1');
    const HourMinute last = RewriteLog(st, dir);
    ExpectEntryLineAsTyped();
    EXPECT_EQ(st.contest.Totals.QSOs, 2);
    EXPECT_EQ(st.contest.Totals.points, 1);
    EXPECT_EQ(st.contest.TourIndex, 1);
    EXPECT_EQ(st.contest.QsoLineStore[2]->line.At(47), '-');
    EXPECT_TRUE(last.found);
    // The returned time is that of the last stored line, 10:06, not the 10:40 that was loaded.
    EXPECT_EQ(last.minute, 6);
}

}  // namespace
}  // namespace talven
