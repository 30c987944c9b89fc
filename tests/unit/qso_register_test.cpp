// The tour boundary between two times, and where a registered QSO's line is kept.
#include <gtest/gtest.h>
#include <memory>

#include "model/qso_register.h"
#include "model/tours.h"

namespace talven {
namespace {

// Checks the clock rule that separates tours and the two steps of taking a QSO in: KeepQsoLine,
// which stores its text, and RegisterQso, which judges and counts it. The clock rule is asked with
// plain numbers, so its cases need no state. The other tests start from a fresh ContestState each,
// act on it in order and then read its stores and counters; the first stored line is at index 1.
TEST(TourBoundaryBetween, HourChangesAndHalfHourPassages) {
    struct Case {
        int lastHour, lastMinute, hour, minute;
        bool hourValid;
        TourBoundary expected;
    };
    const Case cases[] = {
        {10, 20, 10, 40, true, TourBoundary::HalfHour},
        {10, 29, 10, 30, true, TourBoundary::HalfHour},
        {10, 40, 10, 50, true, TourBoundary::None},
        {10, 10, 10, 20, true, TourBoundary::None},
        // One change of hour is one boundary, however many it jumps.
        {10, 20, 11, 40, true, TourBoundary::NewHour},
        {10, 40, 11, 10, true, TourBoundary::NewHour},
        {25, 60, 10, 0, true, TourBoundary::NewHour},
        // An hour that could not be read still lets minute 30 pass.
        {10, 20, 0, 40, false, TourBoundary::HalfHour},
        {10, 20, 0, 10, false, TourBoundary::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TourBoundaryBetween(c.lastHour, c.lastMinute, c.hour, c.minute, c.hourValid), c.expected)
            << c.lastHour << ":" << c.lastMinute << " -> " << c.hour << ":" << c.minute;
}

// The second question carries the old minute into the new hour: 10:20 to 11:40 gives only NewHour,
// and 11:20 to 11:40 then yields the half hour.
TEST(TourBoundaryBetween, AskedAgainAfterANewHourFindsTheHalfHourItPassed) {
    EXPECT_EQ(TourBoundaryBetween(11, 20, 11, 40), TourBoundary::HalfHour);
    EXPECT_EQ(TourBoundaryBetween(11, 40, 11, 50), TourBoundary::None);
}

struct Keeping : ::testing::Test {
    std::unique_ptr<ContestState> owned = std::make_unique<ContestState>();
    ContestState& st = *owned;
};

TEST_F(Keeping, ALineGoesToMemoryUntilTheCapacityThenEveryLaterOneStaysUnstored) {
    st.contest.QsoCapacity = 1;
    KeepQsoLine(st, "first", "2026", 2, "log 1");
    KeepQsoLine(st, "second", "2026", 1, "log 2");
    // This makes room for a second line, yet the third still goes to UnstoredLogLines: once one
    // line has been left out, the later ones follow it in order.
    st.contest.QsoCapacity = 2;
    KeepQsoLine(st, "third", "2026", 1, "log 3");
    ASSERT_EQ(st.contest.QsoCount, 1);
    EXPECT_EQ(st.contest.QsoLineStore[1]->line, "first");
    EXPECT_EQ(st.contest.QsoLineStore[1]->mode, 2);
    EXPECT_EQ(st.contest.UnstoredLogLines, (std::vector<std::string>{"log 2", "log 3"}));
}

TEST_F(Keeping, RegisteringARepeatCountsItAsADuplicate) {
    Qso qso;
    qso.band = 3;
    qso.call = "Q1XYZ    ";
    EXPECT_EQ(RegisterQso(st, qso), '1');
    EXPECT_EQ(RegisterQso(st, qso), '-');
    EXPECT_EQ(st.entry.DupeFlag, 1);
    // A repeat counts as a contact but earns nothing, so two calls give QSOs 2 and points 1.
    EXPECT_EQ(st.contest.BandStats[3].QSOs, 2);
    EXPECT_EQ(st.contest.BandStats[3].points, 1);
    EXPECT_EQ(st.contest.TourStats[1].QSOs, 2);
    EXPECT_EQ(st.contest.Totals.points, 1);
    EXPECT_EQ(st.contest.MinuteCounts[st.contest.MinuteSlot], 0);
}

}  // namespace
}  // namespace talven
