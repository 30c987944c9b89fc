// The Cabrillo file a quit writes beside the summary sheet, from the log as it then stands.
#include <filesystem>
#include <functional>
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

// A file that cannot be written is said once the screen is reset, on the standard error;
// the quit ends as ever, and the footer and the sheet written before it stay.
TEST(CabrilloFlow, AFileThatCannotBeWrittenIsSaidAndTheQuitEndsAsEver) {
    Scenario sc(RunFiles::OnDisk());
    ASSERT_EQ(::mkdir(sc.FilePath("Q1ABC.cbr").c_str(), 0755), 0);
    sc.StartUp();
    LogByKeys(sc, "Q2XYZ", "11");
    Quit(sc);
    sc.Run();
    ASSERT_TRUE(sc.Ended());
    EXPECT_EQ(sc.ExitCode(), 0);
    EXPECT_EQ(sc.exit->message, "talven: cannot write Q1ABC.cbr: Is a directory");
    EXPECT_TRUE(sc.exit->onStandardError);
    const std::string log = sc.ReadFile("Q1ABC.all");
    EXPECT_EQ(QsoLines(log).size(), 1u);
    EXPECT_TRUE(log.ends_with(ScoreFooterText(1)));
    EXPECT_EQ(SplitLines(sc.ReadFile("Q1ABC.sum")).size(), 46u);
    EXPECT_FALSE(sc.FileExists("Q1ABC.cbr.tmp"));
}

// One start, one QSO and a quit, in a folder the test may have put an obstacle in first;
// the names of the files the quit writes, with what each holds.
struct QuitRun {
    explicit QuitRun(const std::function<void(Scenario&)>& obstacle = [](Scenario&) {}) {
        obstacle(sc);
        sc.StartUp();
        LogByKeys(sc, "Q2XYZ", "11");
        Quit(sc);
        sc.Run();
    }
    Scenario sc{RunFiles::OnDisk()};
};

// An export blocked by a folder under its name or by a read-only file: the quit ends with
// 0 as ever, the log, the sheet, the settings and the other export are byte for byte those
// of a quit with nothing in the way, the obstacle stays as it was, and the message names
// the file and the reason.
TEST(CabrilloFlow, EachExportBlockedLeavesTheQuitAndItsOtherFilesAsEver) {
    const QuitRun clear;
    ASSERT_EQ(clear.sc.ExitCode(), 0);
    const char* const written[] = {"Q1ABC.all", "Q1ABC.sum", "Talven.ini", "Q1ABC.cbr", "Q1ABC.adi"};
    const std::string older = "an older file\r\n";
    const struct {
        const char* name;
        bool folder;  // else a read-only file
        const char* message;
    } cases[] = {
        {"Q1ABC.cbr", true, "talven: cannot write Q1ABC.cbr: Is a directory"},
        {"Q1ABC.cbr", false, "talven: cannot write Q1ABC.cbr: it is read-only"},
        {"Q1ABC.adi", true, "talven: cannot write Q1ABC.adi: Is a directory"},
        {"Q1ABC.adi", false, "talven: cannot write Q1ABC.adi: it is read-only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.folder ? " as a folder" : " read-only"));
        const QuitRun blocked([&](Scenario& sc) {
            if (c.folder) {
                ASSERT_EQ(::mkdir(sc.FilePath(c.name).c_str(), 0755), 0);
            } else {
                sc.WriteFile(c.name, older);
                ASSERT_EQ(::chmod(sc.FilePath(c.name).c_str(), 0444), 0);
            }
        });
        ASSERT_TRUE(blocked.sc.Ended());
        EXPECT_EQ(blocked.sc.ExitCode(), 0);
        EXPECT_EQ(blocked.sc.exit->message, c.message);
        EXPECT_TRUE(blocked.sc.exit->onStandardError);
        for (const char* name : written) {
            if (std::string_view(name) != c.name) {
                EXPECT_EQ(blocked.sc.ReadFile(name), clear.sc.ReadFile(name)) << name;
            }
        }
        if (c.folder) {
            EXPECT_TRUE(std::filesystem::is_directory(blocked.sc.FilePath(c.name)));
        } else {
            EXPECT_EQ(blocked.sc.ReadFile(c.name), older);
        }
        EXPECT_FALSE(blocked.sc.FileExists(std::string(c.name) + ".tmp"));
    }
}

// A folder under the name of the temporary file one of the quit's files is written to
// first is what is in the way, and the message names it.
TEST(CabrilloFlow, ATemporaryInTheWayOfAQuitsFileIsNamed) {
    const struct {
        const char* temporary;
        int code;
        const char* message;
    } cases[] = {
        {"Talven.ini.tmp", 101, "Runtime error 101: cannot create Talven.ini.tmp (Is a directory)"},
        {"Q1ABC.sum.tmp", 101, "Runtime error 101: cannot create Q1ABC.sum.tmp (Is a directory)"},
        {"Q1ABC.cbr.tmp", 0, "talven: cannot create Q1ABC.cbr.tmp: Is a directory"},
        {"Q1ABC.adi.tmp", 0, "talven: cannot create Q1ABC.adi.tmp: Is a directory"},
    };
    for (const auto& c : cases) {
        const QuitRun blocked([&](Scenario& sc) { ASSERT_EQ(::mkdir(sc.FilePath(c.temporary).c_str(), 0755), 0); });
        ASSERT_TRUE(blocked.sc.Ended()) << c.temporary;
        EXPECT_EQ(blocked.sc.ExitCode(), c.code) << c.temporary;
        EXPECT_EQ(blocked.sc.exit->message, c.message);
        EXPECT_EQ(QsoLines(blocked.sc.ReadFile("Q1ABC.all")).size(), 1u) << c.temporary;
    }
}

}  // namespace
}  // namespace talven::testing
