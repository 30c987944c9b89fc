// The Cabrillo file a quit writes beside the summary sheet, from the log as it then stands.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "scenario/log_lines.h"
#include "scenario/operator_keys.h"

namespace talven::testing {
namespace {

void Quit(Scenario& sc) { sc.con.Extended(AltX).Type("Y"); }

// A log a previous run left after its own quit: three QSOs, one of them read back as
// SSB, and its footer.
const std::string PreviousLog =
    LogHeaderText("Q1ABC") + LogQsoLine("DEC.21.2026", "14 ", "23:40", "Q2XYZ", "0001", "0711") +
    LogQsoLine("DEC.21.2026", "14 ", "23:45", "Q3SSB", "0002", "0712", '1', "SB") +
    LogQsoLine("DEC.22.2026", "3.5", "00:10", "Q4NINECHR", "0003", "0713") + ScoreFooterText(3);

TEST(CabrilloFlow, AQuitWritesEveryQsoOfTheLogOldAndNew) {
    Scenario sc;
    // Room in memory for two QSOs: the third QSO read and both typed have no line there.
    sc.memory.bytes_ = 32000 + 2 * 80;
    sc.WriteFile("Q1ABC.all", PreviousLog);
    sc.WriteFile("Q1ABC.cbr", "an older file\r\n");
    sc.StartUp("Q1ABC", "0004", true);
    LogByKeys(sc, "Q5DUP", "21");
    LogByKeys(sc, "Q5DUP", "22");  // the same tour and band: a duplicate, reported all the same
    Quit(sc);
    sc.Run();
    ASSERT_TRUE(sc.Ended());
    EXPECT_EQ(sc.ExitCode(), 0);
    ASSERT_EQ(sc.st().contest.QsoCount, 2);
    ASSERT_EQ(sc.st().contest.UnstoredLogLines.size(), 3u);

    // Sent: the relay digits of the previous received number and the own "04"; received:
    // the typed numbers widened.
    const std::string expected = CabrilloHeader("Q1ABC", 4) +
                                 CrLfLines({
                                     "QSO: 14000 CW 2026-12-21 2340 Q1ABC         0001   Q2XYZ         0711",
                                     "QSO: 14000 PH 2026-12-21 2345 Q1ABC         0002   Q3SSB         0712",
                                     "QSO:  3500 CW 2026-12-22 0010 Q1ABC         0003   Q4NINECHR     0713",
                                     "QSO:  3500 CW 2026-12-22 1005 Q1ABC         1304   Q5DUP         0201",
                                     "QSO:  3500 CW 2026-12-22 1005 Q1ABC         0104   Q5DUP         0202",
                                 }) +
                                 CabrilloEnd;
    EXPECT_EQ(sc.ReadFile("Q1ABC.cbr"), expected);
    EXPECT_FALSE(sc.FileExists("Q1ABC.cbr.tmp"));
    // The ADIF file beside it, from the same reading: the same five QSOs, stamped by the clock.
    const std::string adif = sc.ReadFile("Q1ABC.adi");
    EXPECT_NE(adif.find("<CREATED_TIMESTAMP:15>20261222 1005"), std::string::npos);
    std::vector<std::string_view> records;
    for (std::string_view line : SplitLines(adif))
        if (line.ends_with("<EOR>")) records.push_back(line);
    ASSERT_EQ(records.size(), 5u);
    EXPECT_TRUE(records[0].starts_with("<CALL:5>Q2XYZ <QSO_DATE:8>20261221 <TIME_ON:4>2340 <BAND:3>20M <MODE:2>CW "));
    EXPECT_NE(records[1].find("<MODE:3>SSB "), std::string::npos);
    EXPECT_NE(records[4].find("<CALL:5>Q5DUP "), std::string::npos);
    EXPECT_FALSE(sc.FileExists("Q1ABC.adi.tmp"));
    // The log and the sheet are what the quit always writes.
    EXPECT_EQ(QsoLines(sc.ReadFile("Q1ABC.all")).size(), 5u);
    EXPECT_NE(sc.ReadFile("Q1ABC.all").find("TOTAL SCORE:"), std::string::npos);
    EXPECT_NE(sc.ReadFile("Q1ABC.sum").find("\r\nTOTAL:    5        4\r\n"), std::string::npos);
}

TEST(CabrilloFlow, AQuitWithNoQsoWritesTheHeaderAndTheEnd) {
    Scenario sc;
    sc.StartUp();
    Quit(sc);
    sc.Run();
    ASSERT_TRUE(sc.Ended());
    EXPECT_EQ(sc.ExitCode(), 0);
    EXPECT_EQ(sc.ReadFile("Q1ABC.cbr"), CabrilloHeader("Q1ABC", 0) + CabrilloEnd);
}

// A file that cannot be written is the run-time error a summary sheet's is; the footer and
// the sheet written before it stay.
TEST(CabrilloFlow, AFileThatCannotBeWrittenIsARunTimeErrorAndLeavesTheOthers) {
    Scenario sc(RunFiles::OnDisk());
    ASSERT_EQ(::mkdir(sc.FilePath("Q1ABC.cbr").c_str(), 0755), 0);
    sc.StartUp();
    LogByKeys(sc, "Q2XYZ", "11");
    Quit(sc);
    sc.Run();
    ASSERT_TRUE(sc.Ended());
    EXPECT_EQ(sc.ExitCode(), 101);
    EXPECT_EQ(sc.exit->message, "Runtime error 101: cannot write Q1ABC.cbr (Is a directory)");
    const std::string log = sc.ReadFile("Q1ABC.all");
    EXPECT_EQ(QsoLines(log).size(), 1u);
    EXPECT_TRUE(log.ends_with(ScoreFooterText(1)));
    EXPECT_EQ(SplitLines(sc.ReadFile("Q1ABC.sum")).size(), 46u);
    EXPECT_FALSE(sc.FileExists("Q1ABC.cbr.tmp"));
}

}  // namespace
}  // namespace talven::testing
