// The real program in a pseudo-terminal through a whole start: the dialogue typed, the
// main screen up, a QSO logged into the log file, and a tour beginning on the clock.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "model/formats.h"
#include "terminal/terminal_fixture.h"

namespace talven {
namespace {

using namespace talven::testing;

// ANSI palette index of red, as the terminal shows DOS colour 4.
constexpr int AnsiRed = 1;

class ContestScreenTest : public TerminalTest {
protected:
    std::string ReadLog(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

    // Answers the dialogue: any key, the own call, "not found" when there is no log, and
    // the number to send; returns when the main screen's status line is up.
    void StartContest(PtySession& s, bool logExists) {
        PassMemoryPrompt(s);
        s.Send("Q1ABC\r");
        if (!logExists) {
            ASSERT_TRUE(s.WaitForText(38, 10, "Q1ABC log is not found. OK?"));
            s.Send(" ");
        }
        ASSERT_TRUE(s.WaitForText(32, 8, "SENT  NR:"));
        s.Send("\x1b");
        s.Pump(100);  // a lone Esc is told from a key sequence by a short silence
        s.Send("0007\r");
        ASSERT_TRUE(s.WaitForText(25, 1, "TALVEN CONTEST"));
    }
};

TEST_F(ContestScreenTest, AWholeStartThenAQsoLoggedIntoTheLogFile) {
    PtySession s(Options());
    StartContest(s, false);
    s.Send("q1xyz\t599\r");
    ASSERT_TRUE(s.WaitForText(21, 20, "Q1XYZ"));

    std::string log = ReadLog("Q1ABC.all");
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
    options.env.push_back({"LD_PRELOAD", TALVEN_LIBFAKETIME});
    options.env.push_back({"FAKETIME", "@2026-12-22 10:29:56"});
    options.env.push_back({"FAKETIME_DONT_RESET", "1"});
    // A sanitized build would refuse a library loaded ahead of its runtime.
    options.env.push_back({"ASAN_OPTIONS", "verify_asan_link_order=0"});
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

}  // namespace
}  // namespace talven
