// Quitting by keys and starting again in the same folder: the configuration, the footer
// and the summary sheet written at quit, and a second run that carries on from them.
#include <filesystem>
#include <gtest/gtest.h>

#include "scenario/operator_keys.h"

namespace talven::testing {
namespace {

const std::string LogName = "Q1ABC.all", SheetName = "Q1ABC.sum", ConfigName = "Talven.ini";

int Occurrences(const std::string& text, std::string_view what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

bool Writable(const Scenario& sc, const std::string& name) {
    using std::filesystem::perms;
    const perms p = std::filesystem::status(sc.FilePath(name)).permissions();
    return (p & (perms::owner_write | perms::group_write | perms::others_write)) != perms::none;
}

// Quit by keys: Alt+X, then Y.
void Quit(Scenario& sc) { sc.con.Extended(AltX).Type("Y"); }

TEST(RestartFlow, QuitWritesTheFilesAndTheNextRunCarriesOnFromThem) {
    Scenario first(RunFiles::OnDisk());
    first.StartUp("Q1ABC", "0001");
    first.con.Extended(AltB);
    LogByKeys(first, "Q1XYZ", "11");
    LogByKeys(first, "Q2DEF", "22");
    Quit(first);
    first.Run();
    ASSERT_TRUE(first.Ended());
    EXPECT_EQ(first.ExitCode(), 0);
    EXPECT_EQ(first.ReadFile(ConfigName), "Q1ABC\r\n2\r\n0201\r\n");
    EXPECT_FALSE(Writable(first, ConfigName));
    // The log: its header, the two QSOs and the footer after them.
    const std::string firstLog = first.ReadFile(LogName);
    const std::vector<std::string> firstLines = QsoLines(firstLog);
    ASSERT_EQ(firstLines.size(), 2u);
    EXPECT_EQ(firstLines[1].substr(13, 3), "3.5");
    const std::string firstQsos = LogHeaderText("Q1ABC") + firstLines[0] + "\r\n" + firstLines[1] + "\r\n";
    EXPECT_EQ(firstLog, firstQsos + ScoreFooterText(2));
    const std::string firstSheet = first.ReadFile(SheetName);
    EXPECT_NE(firstSheet.find("\r\n3.5       2        2\r\n"), std::string::npos);
    EXPECT_NE(firstSheet.find("\r\nTOTAL:    2        2\r\n"), std::string::npos);
    EXPECT_NE(firstSheet.find("\r\nFINAL SCORE:       2  *"), std::string::npos);

    // Later in the same half-hour: the own call offered from the configuration and the
    // number to send from the log are each taken with Enter alone.
    Scenario second(first.files, 2026, 12, 22, 10, 20, 0);
    second.con.Type(" ").Key(EnterCode).Key(EnterCode).Do([&] {
        const ContestState& st = second.st();
        EXPECT_EQ(st.contest.OwnCall, "Q1ABC");
        EXPECT_EQ(st.contest.CurrentBand, 2);
        EXPECT_EQ(second.Row(StatusLineRow, 8, 10), "3.5");
        EXPECT_EQ(st.contest.Totals.QSOs, 2);
        EXPECT_EQ(st.contest.TourIndex, 1);
        // The counters, the tour box and the last QSOs as the first run left them.
        EXPECT_EQ(second.Row(6, 29, 39), "   2     2 ");
        EXPECT_EQ(second.BackColourAt(29, 6), LightGray);
        EXPECT_EQ(second.Row(4, 45, 52), "  2    2");
        EXPECT_EQ(second.Row(12, 30, 38), "  2     2");
        EXPECT_EQ(second.Row(19, 21, 29), Call9("Q1XYZ"));
        EXPECT_EQ(second.Row(20, 21, 29), Call9("Q2DEF"));
        EXPECT_EQ(second.Row(StatusLineRow, 32, 35), "0201");
        EXPECT_TRUE(AlertAreaBlank(second));
        // The log was read back without its footer; the backup keeps it.
        EXPECT_EQ(second.ReadFile(LogName), firstQsos);
        EXPECT_EQ(second.ReadFile("Q1ABC.bak"), firstLog);
    });
    // Still the same tour and band: the station worked before is a duplicate.
    LogByKeys(second, "Q1XYZ", "33");
    Quit(second);
    second.Run();
    ASSERT_TRUE(second.Ended());
    EXPECT_EQ(second.ExitCode(), 0);
    EXPECT_EQ(second.ReadFile(ConfigName), "Q1ABC\r\n2\r\n0301\r\n");
    const std::string secondLog = second.ReadFile(LogName);
    std::vector<std::string> lines = QsoLines(secondLog);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].substr(LogCallAt, 9), Call9("Q1XYZ"));
    EXPECT_EQ(lines[2].substr(LogSentAt, 4), "0201");
    EXPECT_EQ(lines[2].substr(LogMarkAt), "-");
    EXPECT_EQ(Occurrences(secondLog, "TOTAL SCORE:"), 1);
    EXPECT_EQ(secondLog, firstQsos + lines[2] + "\r\n" + ScoreFooterText(2));
    const std::string secondSheet = second.ReadFile(SheetName);
    EXPECT_NE(secondSheet.find("\r\n3.5       3        2\r\n"), std::string::npos);
    EXPECT_NE(secondSheet.find("\r\nTOTAL:    3        2\r\n"), std::string::npos);
    EXPECT_EQ(Occurrences(secondSheet, "TOTAL:"), 1);
}

}  // namespace
}  // namespace talven::testing
