// The main screen after start-up, cell by cell, and the counters and last QSOs drawn into it.
#include <gtest/gtest.h>
#include <string>

#include "app/main_loop.h"
#include "core/screens.h"
#include "model/formats.h"
#include "model/qso_register.h"
#include "scenario/harness.h"
#include "scenario/screen_checks.h"
#include "screen/main_screen.h"
#include "screen/primitives.h"

namespace talven::testing {
namespace {

std::string Repeat(int n, std::uint8_t glyph) { return std::string(n, static_cast<char>(glyph)); }

// The screen a first start at 10:05:00 on 1.8 MHz leaves, once the clock has ticked once.
ExpectedScreen FreshMainScreen() {
    ExpectedScreen e;
    // What the start-up dialogue leaves: the plain screen, light gray on black.
    e.Fill(1, 1, 80, 25, LightGray, Black);
    // Title bar.
    e.Fill(25, 1, 80, 1, Cyan, Blue);
    e.Put(25, 1, "TALVEN CONTEST", Cyan, Blue);
    e.Put(66, 1, "Alt+H = Help", LightGray, Blue);
    // Main field.
    e.Fill(2, 2, 80, 22, LightGray, Blue);
    // Rate meter: labels, the figure and the axis of the first tick.
    e.Put(2, 2, "Last 10 min:", LightGray, Blue);
    e.Put(14, 3, "QSOs/hour", LightGray, Blue);
    e.Put(17, 2, "   0", LightGray, Blue);
    e.Put(2, 12,
          " 0\x1B" + Repeat(5, 196) + "min" + Repeat(5, 196) +
              "\x1A"
              "60",
          LightGray, Blue);
    // Band box, with the tour box's left edge on its right edge.
    e.Glyph(23, 2, FrameTopLeft, LightGray, Blue);
    e.Run(24, 39, 2, FrameTop, LightGray, Blue);
    e.Column(23, 3, 12, FrameLeft, LightGray, Blue);
    e.Put(29, 3, "QSOs   QSO", LightGray, Blue);
    e.Put(36, 4, "pts", LightGray, Blue);
    const char* bands[] = {"1.8", "3.5", "7  ", "14 ", "21 ", "28 "};
    for (int b = 1; b <= 6; ++b) e.Put(25, 4 + b, bands[b - 1], LightGray, Blue);
    e.Put(29, 5, "   0     0 ", Blue, LightGray);  // the current band's row
    for (int b = 2; b <= 6; ++b) e.Put(29, 4 + b, "   0     0 ", LightGray, Blue);
    e.Put(24, 12, " Sum:   0     0 ", Blue, LightGray);
    // Tour box.
    e.Glyph(40, 2, FrameTopLeft, LightGray, Blue);
    e.Run(41, 53, 2, FrameTop, LightGray, Blue);
    e.Glyph(54, 2, FrameTopRight, LightGray, Blue);
    e.Column(40, 3, 12, FrameLeft, LightGray, Blue);
    e.Column(54, 3, 12, FrameRight, LightGray, Blue);
    e.Put(41, 3, "Typ QSOs Pts ", LightGray, Blue);
    for (int t = 1; t <= 8; ++t) e.Put(42, 3 + t, std::to_string(t), LightGray, Blue);
    e.Put(45, 4, "  0    0", LightGray, Blue);
    // Log box, its top edge over the bottom edges of both boxes.
    e.Glyph(2, 13, FrameTopLeft, LightGray, Blue);
    e.Run(3, 56, 13, FrameTop, LightGray, Blue);
    e.Glyph(57, 13, FrameTopRight, LightGray, Blue);
    e.Put(4, 13, "Q1ABC log:", LightGray, Blue);
    e.Column(2, 14, 21, FrameLeft, LightGray, Blue);
    e.Column(57, 14, 21, FrameRight, LightGray, Blue);
    e.Glyph(2, 22, FrameBottomLeft, LightGray, Blue);
    e.Run(3, 56, 22, FrameBottom, LightGray, Blue);
    e.Glyph(57, 22, FrameBottomRight, LightGray, Blue);
    e.Put(6, 14, "N Band UT      Station    Sent    Rcvd   Pts", LightGray, Blue);
    // Status line: band, time, the sent number, and the banner of the tour begun.
    e.Fill(4, 21, 55, 21, Blue, LightGray);
    e.Put(8, 21, "1.8 10:05:00", Blue, LightGray);
    e.Put(32, 21, "0001", Blue, LightGray);
    e.Put(46, 21, " NEW TOUR", White, Red);
    e.Fill(55, 21, 55, 21, White, Red);
    return e;
}

TEST(MainScreen, AfterStartUpEveryAreaStandsInItsPlaceAndColours) {
    Scenario sc;
    sc.StartUp("Q1ABC", "0001");
    sc.Run();
    const std::vector<std::string> diff = FreshMainScreen().Differences(sc.con.screen);
    EXPECT_TRUE(diff.empty()) << diff.size() << " cells differ, first " << diff.front();

    // The rows below the main field and the dialogue's margin are blank light gray on black.
    for (int y = 23; y <= 25; ++y) EXPECT_TRUE(RowHasColours(sc.con.screen, 1, 80, y, LightGray, Black)) << y;
    EXPECT_TRUE(RowHasColours(sc.con.screen, 1, 24, 1, LightGray, Black));
    for (int y = 1; y <= 22; ++y) EXPECT_TRUE(RowHasColours(sc.con.screen, 1, 1, y, LightGray, Black)) << y;

    // The cursor waits in the call field.
    EXPECT_EQ(sc.con.screen.ScreenCursorX(), 21);
    EXPECT_EQ(sc.con.screen.ScreenCursorY(), 21);
    EXPECT_EQ(sc.con.screen.CurrentAttribute().back(), LightGray);
    EXPECT_EQ(sc.con.screen.CurrentAttribute().text(), Blue);
}

TEST(MainScreen, LaterFramesTakeTheSharedEdges) {
    Scenario sc;
    ShowMainScreen(sc.lg->con, sc.lg->st);
    const ScreenModel& s = sc.con.screen;
    // The tour box's left edge stands where the band box's right edge was drawn.
    EXPECT_EQ(s.At(40, 2).glyph, FrameTopLeft);
    for (int y = 3; y <= 12; ++y) EXPECT_EQ(s.At(40, y).glyph, FrameLeft) << y;
    // The log box's top edge runs through the bottom corners of both boxes.
    for (int x : {23, 40, 54}) EXPECT_EQ(s.At(x, 13).glyph, FrameTop) << x;
    EXPECT_EQ(s.At(22, 13).glyph, FrameTop);
    EXPECT_EQ(s.At(55, 13).glyph, FrameTop);
    EXPECT_EQ(s.At(57, 13).glyph, FrameTopRight);
}

TEST(MainScreen, StatusLineShowsBandAndTimeOfDrawing) {
    struct Case {
        int band, hour, minute;
        const char* shown;
        const char* minuteText;
    };
    for (const Case& c :
         {Case{2, 9, 5, "3.5 09:05:", "05"}, Case{1, 12, 0, "1.8 12:00:", "00"}, Case{3, 23, 59, "7   23:59:", "59"}}) {
        Scenario sc(2026, 12, 22, c.hour, c.minute, 30);
        sc.st().contest.CurrentBand = static_cast<std::int8_t>(c.band);
        ShowMainScreen(sc.lg->con, sc.lg->st);
        EXPECT_EQ(sc.Row(21, 4, 19), std::string("    ") + c.shown + "  ") << c.shown;
        EXPECT_EQ(sc.st().contest.MinuteText, c.minuteText);
        EXPECT_TRUE(RowHasColours(sc.con.screen, 4, 55, 21, Blue, LightGray));
        // Left as the current window, for the clock to write into.
        EXPECT_EQ(sc.con.screen.Window().x1, 4);
        EXPECT_EQ(sc.con.screen.Window().y1, 21);
    }
}

TEST(MainScreen, TourCountersStandOnlyUpToTheCurrentTour) {
    Scenario sc;
    ContestState& st = sc.st();
    st.contest.TourIndex = 3;
    st.contest.TourStats[1] = {12, 11};
    st.contest.TourStats[2] = {5, 5};
    st.contest.TourStats[3] = {123, 120};
    st.contest.Totals = {140, 136};
    ShowMainScreen(sc.lg->con, sc.lg->st);
    ShowCounters(sc.lg->con, sc.lg->st);
    EXPECT_EQ(sc.Row(4, 41, 53), " 1   12   11 ");
    EXPECT_EQ(sc.Row(5, 41, 53), " 2    5    5 ");
    EXPECT_EQ(sc.Row(6, 41, 53), " 3  123  120 ");
    for (int t = 4; t <= 8; ++t) EXPECT_EQ(sc.Row(3 + t, 41, 53), " " + std::to_string(t) + std::string(11, ' ')) << t;
    EXPECT_TRUE(RowHasColours(sc.con.screen, 45, 52, 6, LightGray, Blue));
}

TEST(MainScreen, TotalsRowReadsSumQsosAndPoints) {
    struct Case {
        std::uint16_t qsos, points;
        const char* row;
    };
    // A total of a thousand QSOs or more takes the blank after " Sum:" rather than
    // blanking the row.
    for (const Case& c : {Case{0, 0, " Sum:   0     0 "}, Case{57, 52, " Sum:  57    52 "},
                          Case{999, 998, " Sum: 999   998 "}, Case{1234, 1200, " Sum:1234  1200 "}}) {
        Scenario sc;
        ShowMainScreen(sc.lg->con, sc.lg->st);
        sc.st().contest.Totals = {c.qsos, c.points};
        ShowCounters(sc.lg->con, sc.lg->st);
        EXPECT_EQ(sc.Row(12, 24, 39), c.row) << c.qsos;
        EXPECT_TRUE(RowHasColours(sc.con.screen, 24, 39, 12, Blue, LightGray));
        EXPECT_EQ(sc.Row(12, 23, 23), std::string(1, static_cast<char>(FrameLeft)));
        EXPECT_EQ(sc.Row(12, 40, 40), std::string(1, static_cast<char>(FrameLeft)));
    }
}

TEST(MainScreen, BandChangeMovesOnlyTheHighlightedRow) {
    Scenario sc;
    sc.StartUp("Q1ABC", "0001").Do([&] {
        ContestState& st = sc.st();
        st.contest.BandStats[1] = {3, 3};
        st.contest.BandStats[4] = {17, 15};
        st.contest.BandStats[6] = {1, 0};
        st.contest.CurrentBand = 4;
        ShowCounters(sc.lg->con, sc.lg->st);
    });
    sc.Run();
    const ScreenModel& s = sc.con.screen;
    const char* rows[] = {"   3     3 ", "   0     0 ", "   0     0 ", "  17    15 ", "   0     0 ", "   1     0 "};
    for (int b = 1; b <= 6; ++b) {
        EXPECT_EQ(sc.Row(4 + b, 29, 39), rows[b - 1]) << b;
        const bool current = b == 4;
        // Highlighted over its whole width, the trailing blank included.
        EXPECT_TRUE(RowHasColours(s, 29, 39, 4 + b, current ? Blue : LightGray, current ? LightGray : Blue)) << b;
        EXPECT_EQ(sc.BackColourAt(28, 4 + b), Blue);
    }
}

void StoreQso(ContestState& st, int n) {
    const std::string time = "10:" + TwoDigits(n);
    const std::string call = "Q" + std::to_string(n) + "XY";
    StoreQsoLine(st,
                 MakeQsoLine("DEC.22", n % 2 ? "3.5" : "14 ", time, Fitted(call, 9), "00" + TwoDigits(n),
                             TwoDigits(n) + "77", n == 3 ? ' ' : '1'),
                 st.contest.ContestYear, 1);
}

// The list row of QSO n as it must stand in screen columns 5-54.
std::string ListRow(int n) {
    std::string row(50, ' ');
    auto put = [&](int x, const std::string& text) { row.replace(x - 5, text.size(), text); };
    put(8, n % 2 ? "3.5" : "14 ");
    put(12, "10:" + TwoDigits(n));
    put(21, "Q" + std::to_string(n) + "XY");
    put(32, "00" + TwoDigits(n));
    put(40, TwoDigits(n) + "77");
    put(48, n == 3 ? " " : "1");
    return row;
}

TEST(MainScreen, LastQsosListTheNewestOnRowTwenty) {
    struct Case {
        int count;
        int firstShown;
    };
    for (const Case& c : {Case{0, 1}, Case{3, 1}, Case{6, 1}, Case{7, 2}}) {
        Scenario sc;
        ShowMainScreen(sc.lg->con, sc.lg->st);
        ContestState& st = sc.st();
        st.contest.QsoCapacity = QsoStoreSize;
        for (int i = 1; i <= c.count; ++i) StoreQso(st, i);
        ShowLastQsos(sc.lg->con, sc.lg->st);

        const int shown = c.count - c.firstShown + 1;
        const int firstRow = 21 - shown;
        for (int y = 15; y < firstRow; ++y)
            EXPECT_EQ(sc.Row(y, 5, 54), std::string(50, ' ')) << c.count << " row " << y;
        for (int y = firstRow; y <= 20; ++y)
            EXPECT_EQ(sc.Row(y, 5, 54), ListRow(c.firstShown + y - firstRow)) << c.count << " row " << y;
        for (int y = 15; y <= 20; ++y) {
            EXPECT_TRUE(RowHasColours(sc.con.screen, 5, 54, y, LightGray, Blue)) << y;
            // The frame and the margins beside the list stay.
            EXPECT_EQ(sc.con.screen.At(2, y).glyph, FrameLeft);
            EXPECT_EQ(sc.con.screen.At(57, y).glyph, FrameRight);
        }
    }
}

}  // namespace
}  // namespace talven::testing
