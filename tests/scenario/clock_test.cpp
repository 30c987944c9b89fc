// The contest clock on the virtual clock: the time in the status line, tours at every full
// and half hour, the date at midnight, and the rate meter.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "core/clock.h"
#include "scenario/harness.h"
#include "scenario/screen_checks.h"
#include "screen/entry_fields.h"
#include "screen/primitives.h"

namespace talven::testing {
namespace {

// In milliseconds, the unit Idle and Pause take: Idle(9000) below moves 10:29:50 to 10:29:59.
constexpr int Minute = 60 * 1000;
// Screen glyph codes of the rate bar's pieces, the lower half block and the full block of code
// page 437.
constexpr std::uint8_t HalfBlock = 220, FullBlock = 219;

// Two stations, worked on some bands in the tour that is running.
void SeedMarks(ContestState& st) {
    // The table is read from index 1. An entry is 14 characters, the call padded to eight and then
    // six marks: Q1AA has them at places 1, 4 and 6, Q2BB/P at place 2.
    st.contest.StationCount = 2;
    st.contest.StationTable[1] = "Q1AA    1  1 1";
    st.contest.StationTable[2] = "Q2BB/P   1    ";
}

// The calls must stay and the entries keep their 14 characters; the marks alone turn to blanks.
void ExpectMarksWiped(const ContestState& st) {
    EXPECT_EQ(st.contest.StationTable[1], "Q1AA          ");
    EXPECT_EQ(st.contest.StationTable[2], "Q2BB/P        ");
}

// What logging the first QSO of a tour does to the banner.
void TakeDownBanner(Logger& lg) {
    // Needed by tests that watch for a later banner: the first start already shows one, so without
    // this ExpectNoBanner would fail before the tour changes.
    lg.st.entry.NewTourShown = 0;
    // OpenPane takes background then text, while RowHasColours takes text then background, so this
    // is the Blue, LightGray that ExpectNoBanner looks for.
    OpenPane(lg.con, 46, StatusRow, 55, StatusRow, LightGray, Blue);
    ReturnToActiveField(lg.con, lg.st);
}

void ExpectBanner(const Scenario& sc) {
    EXPECT_EQ(sc.Row(21, 46, 55), " NEW TOUR ");
    EXPECT_TRUE(RowHasColours(sc.con.screen, 46, 55, 21, White, Red));
}

void ExpectNoBanner(const Scenario& sc) {
    EXPECT_EQ(sc.Row(21, 46, 55), std::string(10, ' '));
    EXPECT_TRUE(RowHasColours(sc.con.screen, 46, 55, 21, Blue, LightGray));
}

TEST(Clock, FirstStartShowsTheBannerAtOnceUntilAQsoIsLogged) {
    Scenario sc;
    sc.StartUp("Q1ABC", "0001").Do([&] {
        ExpectBanner(sc);
        EXPECT_EQ(sc.st().entry.NewTourShown, 1);
        EXPECT_EQ(sc.st().contest.TourIndex, 1);
    });
    // Minutes pass and an entry is abandoned: the banner stands.
    sc.con.Idle(2 * Minute).Do([&] {
        // The state is set by hand and PrepareEntry called directly, so the abandoned entry is
        // cleaned up without any Esc being typed.
        sc.st().entry.LoopState = EntryAbandoned;
        PrepareEntry(*sc.lg);
        ExpectBanner(sc);
        // The six columns just left of the banner are blank, so tidying the entry has left nothing
        // beside it.
        EXPECT_EQ(sc.Row(21, 40, 45), std::string(6, ' '));
    });
    // A QSO is logged: the banner goes.
    sc.con
        .Do([&] {
            // Number and state are planted directly instead of being typed.
            sc.st().entry.NumberField = "1234";
            sc.st().entry.LoopState = QsoToLog;
        })
        .Key('A');
    sc.Run();
    ExpectNoBanner(sc);
    EXPECT_EQ(sc.st().entry.NewTourShown, 0);
    // Taking the banner down does not move the tour on: the number is still 1.
    EXPECT_EQ(sc.st().contest.TourIndex, 1);
}

TEST(Clock, HalfHourWipesTheMarksAndMovesOnOnlyAfterAScoringTour) {
    struct Case {
        std::uint8_t tour;
        std::uint16_t points;
        std::uint8_t nextTour;
    };
    // Tour, points scored in it, tour expected next. Without points tour 1 stays 1; with points 1
    // becomes 2 and 5 becomes 6; tour 8 stays 8 although it scored, as it is the last.
    for (const Case& c : {Case{1, 0, 1}, Case{1, 2, 2}, Case{5, 1, 6}, Case{8, 4, 8}}) {
        // Reads as tour then points, so 102 is tour 1 with two points; the arithmetic also makes
        // it an int, where a bare uint8_t would print as a character.
        SCOPED_TRACE(c.tour * 100 + c.points);
        Scenario sc(2026, 12, 22, 10, 29, 50);
        sc.StartUp("Q1ABC", "0001").Do([&] {
            TakeDownBanner(*sc.lg);
            SeedMarks(sc.st());
            sc.st().contest.TourIndex = c.tour;
            sc.st().contest.TourStats[c.tour].points = c.points;
        });
        // One second short of the half hour, nothing may have changed yet.
        sc.con.Idle(9000).Do([&] {
            EXPECT_EQ(sc.Row(21, 12, 19), "10:29:59");
            ExpectNoBanner(sc);
            EXPECT_EQ(sc.st().contest.StationTable[1], "Q1AA    1  1 1");
            EXPECT_EQ(sc.st().contest.TourIndex, c.tour);
        });
        sc.con.Idle(1000);
        sc.Run();
        EXPECT_EQ(sc.Row(21, 12, 19), "10:30:00");
        ExpectBanner(sc);
        EXPECT_EQ(sc.st().entry.NewTourShown, 1);
        ExpectMarksWiped(sc.st());
        EXPECT_EQ(sc.st().contest.TourIndex, c.nextTour);
        // Drawing the banner must not leave the cursor there: it is back at the first column of
        // the empty call field.
        EXPECT_EQ(sc.con.screen.ScreenCursorX(), 21);
        EXPECT_EQ(sc.con.screen.ScreenCursorY(), 21);
    }
}

TEST(Clock, TourStartedWhileReplayingShowsNoBanner) {
    Scenario sc;
    SeedMarks(sc.st());
    sc.st().contest.TourStats[1].points = 1;
    // Called without StartUp, with false as the argument that keeps the banner away. The marks and
    // the tour number change all the same, because a replayed log needs them.
    StartNewTour(sc.lg->con, sc.lg->st, false);
    ExpectMarksWiped(sc.st());
    EXPECT_EQ(sc.st().contest.TourIndex, 2);
    EXPECT_EQ(sc.st().entry.NewTourShown, 0);
    EXPECT_EQ(sc.Row(21, 46, 55), std::string(10, ' '));
    // Still the black of a screen nothing has drawn on; a banner would have left red here.
    EXPECT_EQ(sc.BackColourAt(46, 21), Black);
}

TEST(Clock, MidnightRenewsTheDateBeforeTheNewTour) {
    Scenario sc(2026, 12, 31, 23, 59, 58);
    sc.StartUp("Q1ABC", "0001").Do([&] {
        EXPECT_EQ(sc.st().contest.DateText, "DEC.31");
        EXPECT_EQ(sc.st().contest.ContestYear, "2026");
        TakeDownBanner(*sc.lg);
        SeedMarks(sc.st());
        sc.st().contest.TourStats[1].points = 1;
    });
    // Three seconds from 23:59:58 end at 00:00:01, so midnight is passed in normal running. It is
    // a full hour as well, hence the new tour.
    sc.con.Idle(3000);
    sc.Run();
    EXPECT_EQ(sc.st().contest.DateText, "JAN.01");
    EXPECT_EQ(sc.st().contest.ContestYear, "2027");
    EXPECT_EQ(sc.st().contest.TimeText, "00:00");
    EXPECT_EQ(sc.Row(21, 12, 19), "00:00:01");
    ExpectBanner(sc);
    ExpectMarksWiped(sc.st());
    EXPECT_EQ(sc.st().contest.TourIndex, 2);
}

TEST(Clock, MidnightPassedWhileTheClockStoodStillStillGivesTheNewDate) {
    Scenario sc(2026, 12, 22, 23, 50, 0);
    // 23:50 plus 80 minutes is 01:10, so the clock never sees an hour of 0; the new date cannot
    // depend on meeting one.
    sc.StartUp("Q1ABC", "0001").Do([&] { sc.con.Pause(80 * Minute); });
    sc.con.Idle(100);
    sc.Run();
    EXPECT_EQ(sc.Row(21, 12, 19), "01:10:00");
    EXPECT_EQ(sc.st().contest.DateText, "DEC.23");
}

TEST(Clock, ClockStoodStillForOverAnHourStartsOneScoringTourOnly) {
    // 10:20 to 11:40: the hour and the half hour both fire; the second finds a tour
    // without points and leaves the tour number.
    Scenario sc(2026, 12, 22, 10, 20, 0);
    sc.StartUp("Q1ABC", "0001").Do([&] {
        TakeDownBanner(*sc.lg);
        SeedMarks(sc.st());
        sc.st().contest.TourStats[1].points = 3;
        sc.con.Pause(80 * Minute);  // a modal screen holds the clock
    });
    // The clock needs a moment of idling after the pause to notice the new time; 100 ms is too
    // short to change the second shown.
    sc.con.Idle(100);
    sc.Run();
    EXPECT_EQ(sc.Row(21, 12, 19), "11:40:00");
    EXPECT_EQ(sc.st().contest.TimeText, "11:40");
    EXPECT_EQ(sc.st().contest.TourIndex, 2);
    ExpectMarksWiped(sc.st());
    ExpectBanner(sc);
}

TEST(Clock, AWholeHourStoodStillRenewsTheTimeOfTheQsos) {
    Scenario sc(2026, 12, 22, 10, 20, 10);
    sc.StartUp("Q1ABC", "0001").Do([&] {
        sc.st().contest.MinuteCounts[3] = 4;  // from 10:12, an hour before
        // Minute and second are the same before and after, 20:10, so the hour alone tells that
        // time has passed.
        sc.con.Pause(60 * Minute);
    });
    sc.con.Idle(100);
    sc.Run();
    EXPECT_EQ(sc.st().contest.TimeText, "11:20");
    EXPECT_EQ(sc.Row(21, 12, 19), "11:20:10");
    // Six times the 4 QSOs in slot 3: the minutes skipped did not clear their slots, so a count an
    // hour old still enters the rate.
    EXPECT_EQ(sc.st().contest.HourlyRate, 24);
}

TEST(Clock, TimeFieldsAreWrittenOnlyWhenTheyChange) {
    Scenario sc;  // 10:05:00
    sc.StartUp("Q1ABC", "0001").Do([&] {
        EXPECT_EQ(sc.Row(21, 12, 19), "10:05:00");
        for (int x : {12, 15, 18}) {
            // The window is a column wider than the two characters written, so the colons stay and
            // the text stops short of the window's last cell.
            sc.con.SetWindow(x, 21, x + 2, 21);
            sc.con.WriteText("##");
        }
        // Puts window and cursor back in the entry field before the loop goes on.
        ReturnToActiveField(sc.lg->con, sc.lg->st);
    });
    // Half a second later no field has changed, so the marks must still stand; at 1.1 seconds the
    // seconds field alone is rewritten.
    sc.con.Idle(500).Do([&] { EXPECT_EQ(sc.Row(21, 12, 19), "##:##:##"); });
    sc.con.Idle(600);
    sc.Run();
    EXPECT_EQ(sc.Row(21, 12, 19), "##:##:01");
    EXPECT_TRUE(RowHasColours(sc.con.screen, 18, 19, 21, Blue, LightGray));
}

TEST(Clock, AnIdleMinuteShowsEverySecondAndTheTourAtTheHalfHour) {
    Scenario sc(2026, 12, 22, 10, 29, 30);
    sc.StartUp("Q1ABC", "0001").Do([&] {
        TakeDownBanner(*sc.lg);
        SeedMarks(sc.st());
    });
    for (int elapsed = 1; elapsed <= 60; ++elapsed) {
        // The lambda runs later, inside Run, so elapsed is captured by value; by then the loop
        // variable is gone.
        sc.con.Idle(1000).Do([&sc, elapsed] {
            SCOPED_TRACE(elapsed);
            // At elapsed 29 this gives 29 and 59, at elapsed 30 it gives 30 and 0, the moment the
            // tour changes.
            const int minute = 29 + (30 + elapsed) / 60, second = (30 + elapsed) % 60;
            EXPECT_EQ(sc.Row(21, 12, 19),
                      "10:" + std::to_string(minute) + ":" + (second < 10 ? "0" : "") + std::to_string(second));
            if (minute == 29) {
                ExpectNoBanner(sc);
                EXPECT_EQ(sc.st().contest.StationTable[1], "Q1AA    1  1 1");
            } else {
                ExpectBanner(sc);
                ExpectMarksWiped(sc.st());
            }
            EXPECT_EQ(sc.con.screen.ScreenCursorX(), 21);
            EXPECT_EQ(sc.con.screen.ScreenCursorY(), 21);
        });
    }
    sc.Run();
    // The checks above sit in the script, so a run that ended early would skip them and still pass
    // without this.
    EXPECT_TRUE(sc.con.ScriptDone());
}

// The current block's bar, rows 4 to 11 from the top, for a rate: full blocks from row 11
// up with the half block above them; pieces beyond eight have scrolled out at the top.
std::vector<std::uint8_t> BarFor(int rate) {
    // Index 0 is row 4 and index 7 is row 11, the foot of the bar.
    std::vector<std::uint8_t> rows(8, ' ');
    const int fulls = rate / 20;
    for (int k = 0; k < fulls && k < 8; ++k) rows[7 - k] = FullBlock;
    // A rate of 36 is one full block on row 11 and, for the remaining 16, a half on row 10; 24
    // leaves 4 and gets no half; 174 fills all eight rows, so its half is dropped.
    if (rate % 20 >= 10 && fulls < 8) rows[7 - fulls] = HalfBlock;
    return rows;
}

void ExpectBar(const Scenario& sc, int x, const std::vector<std::uint8_t>& bar) {
    for (int y = 4; y <= 11; ++y) {
        const std::uint8_t want = bar[y - 4];
        for (int col : {x, x + 1}) {
            EXPECT_EQ(sc.con.screen.At(col, y).glyph, want) << "column " << col << " row " << y;
            EXPECT_EQ(sc.BackColourAt(col, y), Blue);
            // A blank cell shows no text colour, so it is left unchecked there.
            if (want != ' ') {
                EXPECT_EQ(sc.TextColourAt(col, y), Brown);
            }
        }
    }
}

TEST(Clock, RateMeterShowsTheLastTenMinutesAtEachNewMinute) {
    struct Case {
        int qsos;
        int rate;
        const char* figure;
    };
    // The rate is six times the QSOs of ten minutes, right-aligned in four columns. 30 lands
    // exactly on the half block's limit, 24 falls below it, and 174 overfills the bar.
    for (const Case& c :
         {Case{6, 36, "  36"}, Case{5, 30, "  30"}, Case{4, 24, "  24"}, Case{0, 0, "   0"}, Case{29, 174, " 174"}}) {
        SCOPED_TRACE(c.qsos);
        Scenario sc(2026, 12, 22, 10, 5, 30);
        // Part of the count is in the slot of 09:56, which the minute 10:06 takes over.
        const std::uint8_t older = static_cast<std::uint8_t>(c.qsos > 2 ? 2 : c.qsos);
        sc.StartUp("Q1ABC", "0001").Do([&] {
            // A minute's slot is its last digit plus one: 09:56 and 10:06 share slot 7, and 10:05
            // has slot 6.
            sc.st().contest.MinuteCounts[7] = older;
            sc.st().contest.MinuteCounts[6] = static_cast<std::uint8_t>(c.qsos - older);
        });
        sc.con.Idle(30000);
        sc.Run();
        EXPECT_EQ(sc.st().contest.HourlyRate, c.rate);
        // Slot 7 is emptied for the new minute after the rate is summed; the other way round, six
        // QSOs would give 24 and not 36.
        EXPECT_EQ(sc.st().contest.MinuteCounts[7], 0);
        EXPECT_EQ(sc.st().contest.MinuteCounts[6], c.qsos - older);
        EXPECT_EQ(sc.Row(2, 17, 20), c.figure);
        EXPECT_TRUE(RowHasColours(sc.con.screen, 17, 20, 2, LightGray, Blue));
        ExpectBar(sc, 4, BarFor(c.rate));
        // Row 12 under the bar is the axis'.
        EXPECT_EQ(sc.con.screen.At(4, 12).glyph, 27);
        EXPECT_EQ(sc.con.screen.At(5, 12).glyph, 196);
        EXPECT_TRUE(RowHasColours(sc.con.screen, 2, 20, 12, LightGray, Blue));
        EXPECT_EQ(sc.Row(21, 12, 19), "10:06:00");
        EXPECT_EQ(sc.st().contest.RateBlock, 1);
    }
}

TEST(Clock, EarlierBlocksKeepTheirLastBar) {
    Scenario sc(2026, 12, 22, 10, 8, 30);
    // Slot 5 belongs to 10:04, inside the ten minutes counted at 10:09.
    sc.StartUp("Q1ABC", "0001").Do([&] { sc.st().contest.MinuteCounts[5] = 6; });
    sc.con.Idle(31000).Do([&] {
        // 10:09, the last minute of the first block.
        EXPECT_EQ(sc.st().contest.HourlyRate, 36);
        ExpectBar(sc, 4, BarFor(36));
        // Emptied by hand, since the clock would not take slot 5 over before 10:14; the rate at
        // 10:10 is then 0.
        sc.st().contest.MinuteCounts[5] = 0;
    });
    sc.con.Idle(Minute);
    sc.Run();
    EXPECT_EQ(sc.st().contest.RateBlock, 2);
    EXPECT_EQ(sc.st().contest.HourlyRate, 0);
    // The second block's bar stands at column 7, three to the right of the first, which keeps its
    // last drawing.
    ExpectBar(sc, 7, BarFor(0));
    ExpectBar(sc, 4, BarFor(36));
}

TEST(Clock, MinutesSkippedUnderAModalScreenKeepTheirSlots) {
    Scenario sc(2026, 12, 22, 10, 5, 30);
    sc.StartUp("Q1ABC", "0001").Do([&] {
        for (int slot = 1; slot <= 10; ++slot) sc.st().contest.MinuteCounts[slot] = static_cast<std::uint8_t>(slot);
        sc.con.Pause(4 * Minute);  // 10:05:30 to 10:09:30 with the clock held
    });
    sc.con.Idle(100);
    sc.Run();
    const ContestState& st = sc.st();
    // 1 to 10 add up to 55, so slot 10 was still counted before 10:09 took it over and emptied it.
    // Slots 7 to 9, for the skipped 10:06 to 10:08, keep their counts.
    EXPECT_EQ(st.contest.HourlyRate, 6 * 55);
    EXPECT_EQ(st.contest.MinuteSlot, 10);
    for (int slot = 1; slot <= 9; ++slot) EXPECT_EQ(st.contest.MinuteCounts[slot], slot) << slot;
    EXPECT_EQ(st.contest.MinuteCounts[10], 0);
    EXPECT_EQ(sc.Row(2, 17, 20), " 330");
}

TEST(Clock, DateTextsFromTheClock) {
    struct Case {
        int year, month, day;
        const char* date;
        const char* contestYear;
    };
    // One date in each month, with one-digit days padded by a zero. The contest year is 20 and the
    // clock's last two digits, so 1999 gives 2099.
    const Case cases[] = {
        {2001, 1, 1, "JAN.01", "2001"},  {1999, 2, 28, "FEB.28", "2099"}, {2026, 3, 9, "MAR.09", "2026"},
        {2026, 4, 10, "APR.10", "2026"}, {2026, 5, 5, "MAY.05", "2026"},  {2026, 6, 30, "JUN.30", "2026"},
        {2026, 7, 4, "JUL.04", "2026"},  {2026, 8, 31, "AUG.31", "2026"}, {2026, 9, 1, "SEP.01", "2026"},
        {2026, 10, 2, "OCT.02", "2026"}, {2026, 11, 3, "NOV.03", "2026"}, {2026, 12, 24, "DEC.24", "2026"},
    };
    for (const Case& c : cases) {
        Scenario sc(c.year, c.month, c.day, 12, 0, 0);
        UpdateDate(sc.lg->con, sc.lg->st);
        EXPECT_EQ(sc.st().contest.DateText, c.date);
        EXPECT_EQ(sc.st().contest.ContestYear, c.contestYear) << c.year;
    }
}

}  // namespace
}  // namespace talven::testing
