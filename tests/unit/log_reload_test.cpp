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

class QuietHost final : public LoadHost {
public:
    void ShowReading(const ContestState&) override {}
    void ConfirmNotFound(const ContestState&) override {}
    CalendarDay Today() override { return CalendarDay{2026, 12, 22}; }
};

struct Reload : ::testing::Test {
    Reload() {
        st.OwnCall = "Q1ABC";
        st.QsoCapacity = QsoStoreSize;
        st.SentNumber = "0001";
        // A QSO half typed while the log is read or written afresh.
        st.CallField = "Q7TY";
        st.NumberField = "12";
        st.ActiveField = 2;
        st.FieldCursor = 3;
    }
    void ExpectEntryLineAsTyped() const {
        EXPECT_EQ(st.CallField, "Q7TY");
        EXPECT_EQ(st.NumberField, "12");
        EXPECT_EQ(st.ActiveField, 2);
        EXPECT_EQ(st.FieldCursor, 3);
    }

    std::unique_ptr<ContestState> owned = std::make_unique<ContestState>();
    ContestState& st = *owned;
    MemoryFolder dir;
    QuietHost host;
};

const std::string TwoQsos = LogHeaderText("Q1ABC") + LogQsoLine("DEC.22.2026", "14 ", "10:05", "K1AA", "0701", "0712") +
                            LogQsoLine("DEC.22.2026", "7  ", "10:40", "K2BB", "1201", "0345");

TEST_F(Reload, LoadingCarriesOnTheExchangeTheClockAndTheBandOfTheLastQso) {
    dir.Write("Q1ABC.all", TwoQsos);
    LoadLog(st, dir, host);
    ExpectEntryLineAsTyped();
    EXPECT_EQ(st.QsoCount, 2);
    EXPECT_EQ(st.TourIndex, 2);
    EXPECT_EQ(st.RelayDigits, "45");
    EXPECT_EQ(st.SentNumber, "4501");
    EXPECT_EQ(st.CurrentBand, 3);
    EXPECT_EQ(st.LastHour, 10);
    EXPECT_EQ(st.LastMinute, 40);
    EXPECT_EQ(dir.Read("Q1ABC.bak"), TwoQsos);
    EXPECT_EQ(dir.Read("Q1ABC.all"), TwoQsos);
}

TEST_F(Reload, RewritingCountsAgainAndLeavesTheEntryLine) {
    dir.Write("Q1ABC.all", TwoQsos);
    LoadLog(st, dir, host);
    st.QsoLineStore[2]->line = MakeQsoLine("DEC.22", "14 ", "10:06", "K1AA     ", "1201", "0345", '1');
    const HourMinute last = RewriteLog(st, dir);
    ExpectEntryLineAsTyped();
    EXPECT_EQ(st.Totals.QSOs, 2);
    EXPECT_EQ(st.Totals.points, 1);
    EXPECT_EQ(st.TourIndex, 1);
    EXPECT_EQ(st.QsoLineStore[2]->line.At(47), '-');
    EXPECT_TRUE(last.found);
    EXPECT_EQ(last.minute, 6);
}

}  // namespace
}  // namespace talven
