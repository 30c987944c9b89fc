// Corrections made by keys during the contest: a call overtyped in the log editor, the last
// QSOs deleted, the number to send overtyped, and the quit question declined from the main
// screen and from the sent-number editing; checked on the screen and in the log file.
#include <gtest/gtest.h>

#include "scenario/operator_keys.h"

namespace talven::testing {
namespace {

const std::string LogName = "Q1ABC.all";
constexpr int LastQsoRow = 20, PointMarkX = 48;

// Rows 15-20 of the log box, columns 5-54, blank in Blue.
void ExpectLastQsoRowsBlank(const Scenario& sc, int y1, int y2) {
    for (int y = y1; y <= y2; ++y) {
        EXPECT_EQ(sc.Row(y, 5, 54), std::string(50, ' ')) << "row " << y;
        EXPECT_EQ(sc.BackColourAt(5, y), Blue) << "row " << y;
    }
}

// Band 1.8's counter row, the current tour's row and the totals, as the counters show them.
void ExpectCounters(const Scenario& sc, std::string_view band, std::string_view tour, std::string_view totals) {
    EXPECT_EQ(sc.Row(5, 29, 39), band);
    EXPECT_EQ(sc.Row(4, 45, 52), tour);
    EXPECT_EQ(sc.Row(12, 30, 38), totals);
}

TEST(CorrectionsFlow, EditedCallTurnsALaterQsoDuplicateAndAltYTakesTheLastTwoBack) {
    Scenario sc;
    sc.StartUp("Q1ABC", "0001");
    LogByKeys(sc, "K1AA", "11");
    LogByKeys(sc, "K2BB", "22");
    LogByKeys(sc, "K3CC", "33");
    // The editor opens on QSO 3; two rows up is QSO 1, whose call stands at column 14.
    sc.con.Extended(AltE).Extended(Up).Extended(Up).Extended(Home);
    for (int i = 1; i < 14; ++i) sc.con.Extended(Right);
    for (int i = 0; i < 4; ++i) sc.con.Extended(Del);
    sc.con.Type("K3CC").Key(EnterCode).Do([&] {
        std::vector<std::string> lines = QsoLines(sc.ReadFile(LogName));
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], "DEC.22.2026  1.8  CW  10:05  K3CC        0001     0101      1");
        EXPECT_EQ(lines[1].substr(LogCallAt, 9), Call9("K2BB"));
        EXPECT_EQ(lines[1].substr(LogMarkAt), "1");
        EXPECT_EQ(lines[2].substr(LogCallAt, 9), Call9("K3CC"));
        EXPECT_EQ(lines[2].substr(LogMarkAt), "-");
        ExpectCounters(sc, "   3     2 ", "  3    2", "  3     2");
        EXPECT_EQ(sc.Row(18, 21, 29), Call9("K3CC"));
        EXPECT_EQ(sc.Row(18, PointMarkX, PointMarkX), "1");
        EXPECT_EQ(sc.Row(19, PointMarkX, PointMarkX), "1");
        EXPECT_EQ(sc.Row(LastQsoRow, 21, 29), Call9("K3CC"));
        EXPECT_EQ(sc.Row(LastQsoRow, PointMarkX, PointMarkX), "-");
        EXPECT_EQ(sc.Row(16, 4, 55), std::string(52, ' '));
        EXPECT_EQ(sc.Row(StatusLineRow, 32, 35), "0301");
        EXPECT_EQ(sc.Row(StatusLineRow, 8, 10), "1.8");
    });

    sc.con.Extended(AltY).Extended(AltY).Do([&] {
        std::vector<std::string> lines = QsoLines(sc.ReadFile(LogName));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].substr(LogCallAt, 9), Call9("K3CC"));
        EXPECT_EQ(lines[0].substr(LogMarkAt), "1");
        EXPECT_EQ(sc.ReadFile(LogName).find("K2BB"), std::string::npos);
        ExpectCounters(sc, "   1     1 ", "  1    1", "  1     1");
        ExpectLastQsoRowsBlank(sc, 15, 19);
        EXPECT_EQ(sc.Row(LastQsoRow, 5, 54), "   1.8 10:05    K3CC       0001    0101    1      ");
        // The relay comes from the QSO that is last now.
        EXPECT_EQ(sc.Row(StatusLineRow, 32, 35), "0101");
    });
    // The next QSO carries on from there.
    LogByKeys(sc, "K4DD", "44");
    sc.Run();
    std::vector<std::string> lines = QsoLines(sc.ReadFile(LogName));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(LogSentAt, 4), "0101");
    EXPECT_EQ(lines[1].substr(LogMarkAt), "1");
}

void ExpectQuitPrompt(const Scenario& sc) {
    EXPECT_EQ(sc.Row(22, 10, 48), "   Do you really want to quit?  (Y/N)  ");
    EXPECT_EQ(sc.TextColourAt(13, 22), White);
    EXPECT_EQ(sc.BackColourAt(13, 22), Red);
}

void ExpectLogBoxEdge(const Scenario& sc) {
    EXPECT_EQ(sc.Row(22, 10, 57), std::string(47, '\xC4') + "\xD9");
    EXPECT_EQ(sc.TextColourAt(10, 22), LightGray);
    EXPECT_EQ(sc.BackColourAt(10, 22), Blue);
}

TEST(CorrectionsFlow, OvertypedNumberToSendRelaysAndQuitDeclinedReturnsWhereItWasAsked) {
    Scenario sc;
    sc.StartUp("Q1ABC", "1234");
    sc.con.Extended(Ins).Type("56").Key(EnterCode).Do([&] {
        EXPECT_EQ(sc.Row(StatusLineRow, 32, 35), "5634");
        EXPECT_EQ(sc.TextColourAt(32, StatusLineRow), Blue);
    });
    LogByKeys(sc, "Q1XYZ", "0712").Do([&] {
        std::vector<std::string> lines = QsoLines(sc.ReadFile(LogName));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].substr(LogSentAt, 4), "5634");
        EXPECT_EQ(lines[0].substr(LogReceivedAt, 4), "0712");
        EXPECT_EQ(sc.Row(StatusLineRow, 32, 35), "1234");
    });

    // From the main screen, with a call half typed.
    sc.con.Type("Q2").Extended(AltX).Do([&] { ExpectQuitPrompt(sc); }).Type("N").Do([&] {
        ExpectLogBoxEdge(sc);
        EXPECT_EQ(sc.Row(StatusLineRow, 21, 29), Call9("Q2"));
        EXPECT_EQ(sc.con.screen.ScreenCursorX(), 23);
        EXPECT_EQ(sc.con.screen.ScreenCursorY(), StatusLineRow);
    });
    sc.con.Type("XYZ");

    // From the sent-number editing: N goes back to the digits, still red.
    sc.con.Extended(Ins).Type("7").Extended(AltX).Do([&] { ExpectQuitPrompt(sc); }).Type("n").Do([&] {
        ExpectLogBoxEdge(sc);
        EXPECT_EQ(sc.Row(StatusLineRow, 32, 35), "7234");
        EXPECT_EQ(sc.TextColourAt(32, StatusLineRow), Red);
        EXPECT_EQ(sc.con.screen.ScreenCursorX(), 33);
    });
    sc.con.Type("8").Key(EnterCode);
    sc.con.Key(TabCode).Type("99").Key(EnterCode);
    sc.Run();
    EXPECT_FALSE(sc.Ended());
    EXPECT_FALSE(sc.FileExists("Q1ABC.sum"));
    std::vector<std::string> lines = QsoLines(sc.ReadFile(LogName));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(LogCallAt, 9), Call9("Q2XYZ"));
    EXPECT_EQ(lines[1].substr(LogSentAt, 4), "7834");
    EXPECT_EQ(sc.Row(StatusLineRow, 32, 35), "0934");
}

}  // namespace
}  // namespace talven::testing
