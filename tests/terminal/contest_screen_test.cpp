// The real program in a pseudo-terminal through a whole start: the dialogue typed, the
// main screen up, a QSO logged into the log file, and a tour beginning on the clock.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "model/formats.h"
#include "terminal/terminal_fixture.h"

namespace talven {
namespace {

using namespace talven::testing;
namespace fs = std::filesystem;

// ANSI palette index of red, as the terminal shows DOS colour 4.
constexpr int AnsiRed = 1;

using ContestScreenTest = TerminalTest;

TEST_F(ContestScreenTest, AWholeStartThenAQsoLoggedIntoTheLogFile) {
    PtySession s(Options());
    StartContest(s, false);
    s.Send("q1xyz\t599\r");
    ASSERT_TRUE(s.WaitForText(21, 20, "Q1XYZ"));

    std::string log = ReadFile(dir_ / "Q1ABC.all");
    ASSERT_EQ(log.substr(0, LogHeaderText("Q1ABC").size()), LogHeaderText("Q1ABC"));
    std::string line = log.substr(LogHeaderText("Q1ABC").size());
    ASSERT_EQ(line.size(), 63u);
    EXPECT_EQ(line.substr(11, 50), "  1.8  CW  " + line.substr(22, 5) + "  Q1XYZ       0007     5909      1");
    EXPECT_EQ(line.substr(61), "\r\n");
    // The next number to send relays the last two characters of the one received.
    EXPECT_TRUE(s.WaitForText(32, 21, "0907"));
}

TEST_F(ContestScreenTest, NewTourBannerAtTheHalfHourOnAFakedClock) {
    // A log whose last QSO fell in this half-hour: no tour begins at start-up, only when
    // the clock passes 10:30.
    std::string log = LogHeaderText("Q1ABC") +
                      MakeLogLine("DEC.22.2026", "14 ", "CW", "10:25", "Q1XYZ    ", "0001", "0599", '1') + "\r\n";
    std::ofstream(dir_ / "Q1ABC.all", std::ios::binary) << log;

    PtyOptions options = Options();
    FakeClock(options, "2026-12-22 10:29:56");
    PtySession s(options);
    StartContest(s, true);
    ASSERT_EQ(s.Text(46, 21, 9), "         ");

    ASSERT_TRUE(s.WaitForText(46, 21, " NEW TOUR", 15000));
    for (int x = 46; x <= 55; ++x) {
        EXPECT_EQ(s.CellAt(x, 21).bgIndex, AnsiRed) << "column " << x;
        if (x <= 54) {
            EXPECT_EQ(s.CellAt(x, 21).fgIndex, AnsiWhite) << "column " << x;
        }
    }
    EXPECT_EQ(s.Text(12, 21, 5), "10:30");
}

TEST_F(ContestScreenTest, A24RowTerminalShowsTheMainScreenAsA25RowOneDoes) {
    // Both clocks start at the same moment, far from a minute's end, so that the rate meter
    // (recomputed at every new minute) reads the same in both.
    PtyOptions tall = Options();
    FakeClock(tall, "2026-12-22 10:05:05");
    PtyOptions shorter = tall;
    shorter.rows = 24;
    shorter.workDir = (dir_ / "short").string();
    fs::create_directory(shorter.workDir);
    PtySession s25(tall);
    StartContest(s25, false);
    PtySession s24(shorter);
    StartContest(s24, false);
    for (PtySession* s : {&s25, &s24}) {
        s->Send("q1xyz\t599\r");
        ASSERT_TRUE(s->WaitForText(21, 20, "Q1XYZ"));
        s->Pump(100);
    }
    for (int y = 1; y <= 22; ++y) {
        for (int x = 1; x <= 80; ++x) {
            if (y == 21 && x >= 12 && x <= 19) continue;  // the clock, read at another moment
            const pty::ScreenCell a = s25.CellAt(x, y), b = s24.CellAt(x, y);
            EXPECT_EQ(a.glyph, b.glyph) << x << "," << y;
            EXPECT_EQ(a.fgIndex, b.fgIndex) << x << "," << y;
            EXPECT_EQ(a.bgIndex, b.bgIndex) << x << "," << y;
        }
    }
    EXPECT_EQ(s24.Text(1, 24, 80), std::string(80, ' '));
}

TEST_F(ContestScreenTest, KeysTypedWhileTheTerminalIsTooSmallAreNotActedOn) {
    PtySession s(Options());
    StartContest(s, false);
    s.Resize(70, 20);
    ASSERT_TRUE(s.WaitForText(1, 1, "The terminal is too small: talven needs 80x22, this one is 70x20."));
    s.Send("q1xyz\t599\r");
    s.Pump(300);
    s.Resize(80, 25);
    ASSERT_TRUE(s.WaitForText(25, 1, "TALVEN CONTEST"));
    EXPECT_EQ(ReadFile(dir_ / "Q1ABC.all"), LogHeaderText("Q1ABC"));
    EXPECT_EQ(s.Text(21, 21, 9), "         ");
    EXPECT_EQ(s.Text(21, 20, 9), "         ");
    // Ctrl+C still ends the program while the notice stands.
    s.Resize(70, 20);
    ASSERT_TRUE(s.WaitForText(1, 1, "The terminal is too small"));
    s.Send("\x03");
    ASSERT_TRUE(s.WaitForExit());
    EXPECT_EQ(s.Status()->code, 255);
}

TEST_F(ContestScreenTest, ALocaleWithoutUtf8GetsFramesFromTheLineDrawingSetAndNoOtherBytes) {
    PtyOptions o = Options();
    o.env = {{"LC_ALL", "C"}};
    PtySession s(o);
    StartContest(s, false);
    s.Pump(100);
    // The corners of the band box and the log box, drawn as single lines.
    EXPECT_EQ(s.CellAt(23, 2).glyph, U'┌');
    EXPECT_EQ(s.CellAt(2, 22).glyph, U'└');
    EXPECT_EQ(s.Text(25, 1, 14), "TALVEN CONTEST");
    for (char b : s.Output()) ASSERT_LT(static_cast<unsigned char>(b), 0x80);
}

TEST_F(ContestScreenTest, ALocaleWithoutUtf8DrawsTheRateMetersHalfBlockUnlikeItsFullBlock) {
    // Five QSOs logged in the ten minutes before give a rate of 30 an hour: one full
    // block in the first bar, a half block above it (at 10:06, or at 10:07 should a slow
    // start have put some of them past 10:06).
    PtyOptions o = Options();
    o.env = {{"LC_ALL", "C"}};
    FakeClock(o, "2026-12-22 10:05:45");
    PtySession s(o);
    StartContest(s, false);
    for (const char* call : {"Q2AAA", "Q2BBB", "Q2CCC", "Q2DDD", "Q2EEE"}) {
        s.Send(std::string(call) + "\t599\r");
        ASSERT_TRUE(s.WaitForText(21, 20, call));
    }
    ASSERT_TRUE(s.WaitForText(17, 2, "  30", 80000));
    ASSERT_TRUE(s.WaitForText(4, 11, "##"));
    EXPECT_EQ(s.Text(4, 10, 2), "==");
    EXPECT_EQ(s.Text(4, 9, 2), "  ");
}

}  // namespace
}  // namespace talven
