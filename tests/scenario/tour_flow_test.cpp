// A tour boundary met by the running program: QSOs before 10:30, the clock left idle across
// the half hour, and the same station worked again on the same band in the new tour.
#include <gtest/gtest.h>

#include "scenario/operator_keys.h"

namespace talven::testing {
namespace {

constexpr int MinuteMs = 60 * 1000;

TEST(TourFlow, AcrossTheHalfHourTheSameStationScoresAgainAndTheBannerGoesWithItsQso) {
    Scenario sc(2026, 12, 22, 10, 25, 0);
    sc.StartUp("Q1ABC", "0001");
    LogByKeys(sc, "Q1XYZ", "11");
    LogByKeys(sc, "Q1XYZ", "22").Do([&] {
        EXPECT_TRUE(AlertAreaBlank(sc));
        EXPECT_EQ(sc.Row(20, 48, 48), "-");
    });
    sc.con.Idle(5 * MinuteMs).Do([&] {
        EXPECT_EQ(sc.Row(StatusLineRow, 12, 16), "10:30");
        EXPECT_TRUE(BannerStands(sc));
        EXPECT_EQ(sc.st().contest.TourIndex, 2);
    });
    // Listed again in light gray: no longer worked on this band, and the banner stays.
    sc.con.Type("Q1XYZ").Do([&] {
        EXPECT_EQ(sc.Row(2, 59, 67), Call9("Q1XYZ"));
        EXPECT_EQ(sc.TextColourAt(59, 2), LightGray);
        EXPECT_EQ(sc.Row(3, 58, 80), std::string(23, ' '));
        EXPECT_TRUE(BannerStands(sc));
    });
    sc.con.Key(TabCode).Type("33").Key(EnterCode);
    sc.Run();

    std::vector<std::string> lines = QsoLines(sc.ReadFile("Q1ABC.all"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(22, 5), "10:25");
    EXPECT_EQ(lines[1].substr(LogMarkAt), "-");
    EXPECT_EQ(lines[2].substr(22, 5), "10:30");
    EXPECT_EQ(lines[2].substr(LogCallAt, 9), Call9("Q1XYZ"));
    EXPECT_EQ(lines[2].substr(LogMarkAt), "1");
    const ContestState& st = sc.st();
    EXPECT_EQ(st.contest.Totals.QSOs, 3);
    EXPECT_EQ(st.contest.Totals.points, 2);
    EXPECT_EQ(st.entry.NewTourShown, 0);
    EXPECT_TRUE(AlertAreaBlank(sc));
    // Tour 1 with its two QSOs and one point, tour 2 with the new one; the totals count both.
    EXPECT_EQ(sc.Row(4, 45, 52), "  2    1");
    EXPECT_EQ(sc.Row(5, 45, 52), "  1    1");
    EXPECT_EQ(sc.Row(12, 30, 38), "  3     2");
    EXPECT_EQ(sc.Row(20, 12, 16), "10:30");
    EXPECT_EQ(sc.Row(20, 48, 48), "1");
}

}  // namespace
}  // namespace talven::testing
