// The exports of a log file on its own: beside the file, named from its header's own call,
// and nothing written for a file that is not a log.
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "logfile/exports.h"
#include "scenario/harness.h"
#include "scenario/log_lines.h"
#include "scenario/operator_keys.h"
#include "sys/system_folder.h"

namespace talven::testing {
namespace {

const CalendarDay Today{2026, 12, 22};
const ClockTime Now{11, 30, 0};

void Put(const std::string& path, std::string_view content) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);
}

std::string Get(const std::string& path) {
    return SystemFolder("/").ReadWholeFile(path.substr(1), std::size_t{1} << 30).content;
}

// A backup in a folder of its own: the files take the name of the header's call, not the
// backup's, and the score is the one a start-up would count (the duplicate scores nothing).
TEST(ExportLogFile, ABackupAnywhereGivesBothFilesBesideIt) {
    TempFolder folder;
    const std::string sub = folder.path() + "/old logs";
    ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
    const std::string log = LogHeaderText("Q1ABC/P") +
                            LogQsoLine("DEC.21.2026", "14 ", "23:50", "Q2XYZ", "0001", "0711") +
                            LogQsoLine("DEC.21.2026", "14 ", "23:40", "Q2XYZ", "0002", "0712") +
                            LogQsoLine("DEC.22.2026", "7  ", "00:05", "Q3ABC", "0003", "0713") + ScoreFooterText(2);
    Put(sub + "/copy.bak", log);
    StationDetails details;
    details.power = "QRP";

    const ExportResult result = ExportLogFile(sub + "/copy.bak", details, Today, Now);
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.written, (std::vector<std::string>{sub + "/Q1ABC-P.cbr", sub + "/Q1ABC-P.adi"}));
    const std::string cabrillo = Get(sub + "/Q1ABC-P.cbr");
    EXPECT_NE(cabrillo.find("\r\nCLAIMED-SCORE: 2\r\n"), std::string::npos);
    EXPECT_NE(cabrillo.find("\r\nCATEGORY-POWER: QRP\r\n"), std::string::npos);
    EXPECT_NE(cabrillo.find("2026-12-21 2340 Q1ABC/P       0002   Q2XYZ"), std::string::npos);
    EXPECT_LT(cabrillo.find("2026-12-21 2340"), cabrillo.find("2026-12-21 2350"));
    const std::string adif = Get(sub + "/Q1ABC-P.adi");
    EXPECT_NE(adif.find("<CREATED_TIMESTAMP:15>20261222 113000\r\n"), std::string::npos);
    EXPECT_NE(adif.find("<STATION_CALLSIGN:7>Q1ABC/P "), std::string::npos);
    EXPECT_EQ(Get(sub + "/copy.bak"), log);
    EXPECT_FALSE(std::filesystem::exists(sub + "/Q1ABC-P.adi.tmp"));
}

TEST(ExportLogFile, AFileThatIsNotALogWritesNothing) {
    const std::string header = LogHeaderText("Q1ABC");
    const struct {
        std::string content;
        std::string reason;
    } cases[] = {
        {"", "it does not open with a log's header (\"Contest: TALVEN CONTEST\", then the station)"},
        {"START-OF-LOG: 3.0\r\nCALLSIGN: Q1ABC\r\n",
         "it does not open with a log's header (\"Contest: TALVEN CONTEST\", then the station)"},
        {"Contest: TALVEN CONTEST\r\nStation: \r\n",
         "it does not open with a log's header (\"Contest: TALVEN CONTEST\", then the station)"},
        {header + LogQsoLine("DEC.22.2026", "7  ", "10:20", "Q2XYZ", "0001", "0002") + "a note of the operator\r\n",
         "line 11 is neither a QSO nor a line of a log's header or footer"},
        {header + "DEC.22.2026  7   CW  10:20  Q2XYZ\r\n",
         "line 10 is neither a QSO nor a line of a log's header or footer"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        Put(folder.path() + "/Q1ABC.all", c.content);
        const ExportResult result = ExportLogFile(folder.path() + "/Q1ABC.all", StationDetails{}, Today, Now);
        EXPECT_EQ(result.error, folder.path() + "/Q1ABC.all is not a log: " + c.reason);
        EXPECT_TRUE(result.written.empty());
        EXPECT_FALSE(std::filesystem::exists(folder.path() + "/Q1ABC.cbr"));
        EXPECT_FALSE(std::filesystem::exists(folder.path() + "/Q1ABC.adi"));
    }
}

TEST(ExportLogFile, AFileOrFolderThatCannotBeReadOrWrittenIsSaidSo) {
    TempFolder folder;
    const std::string missing = folder.path() + "/Q1ABC.all";
    EXPECT_EQ(ExportLogFile(missing, StationDetails{}, Today, Now).error,
              "cannot open " + missing + ": No such file or directory");
    EXPECT_EQ(ExportLogFile(folder.path() + "/none/Q1ABC.all", StationDetails{}, Today, Now).error,
              "cannot open the folder of " + folder.path() + "/none/Q1ABC.all: No such file or directory");
    // The ADIF file's place taken by a folder: the Cabrillo file is written, then the error.
    Put(missing, LogHeaderText("Q1ABC"));
    ASSERT_EQ(::mkdir((folder.path() + "/Q1ABC.adi").c_str(), 0755), 0);
    const ExportResult result = ExportLogFile(missing, StationDetails{}, Today, Now);
    EXPECT_EQ(result.written, std::vector<std::string>{folder.path() + "/Q1ABC.cbr"});
    EXPECT_EQ(result.error.substr(0, result.error.find(':')), "cannot write " + folder.path() + "/Q1ABC.adi");
}

// A log under a name an export would take, or beside the log whose exports those names
// are: the input is never written over, and the exports take names of their own.
TEST(ExportLogFile, NeverWritesOverItsInputNorTheLogsOwnExports) {
    const std::string log = LogHeaderText("Q1ABC") + LogQsoLine("DEC.22.2026", "7  ", "10:20", "Q2XYZ", "0001", "0002");
    const std::string quitsExport = "the quit's export\r\n";
    const struct {
        const char* input;
        bool logBeside;    // Q1ABC.all, with the exports a quit made from it
        const char* link;  // the input is a symbolic link to this name, when set
        std::vector<std::string> written;
    } cases[] = {
        {"Q1ABC.all", false, nullptr, {"Q1ABC.cbr", "Q1ABC.adi"}},
        {"Q1ABC.bak", false, nullptr, {"Q1ABC.cbr", "Q1ABC.adi"}},
        {"Q1ABC.bak", true, nullptr, {"Q1ABC.bak.cbr", "Q1ABC.bak.adi"}},
        {"copy.all", true, nullptr, {"copy.all.cbr", "copy.all.adi"}},
        {"Q1ABC.cbr", false, nullptr, {"Q1ABC.cbr.cbr", "Q1ABC.cbr.adi"}},
        {"Q1ABC.adi", false, nullptr, {"Q1ABC.adi.cbr", "Q1ABC.adi.adi"}},
        {"link.all", false, "Q1ABC.cbr", {"link.all.cbr", "link.all.adi"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        TempFolder folder;
        const std::string dir = folder.path() + "/";
        const std::string stored = c.link ? c.link : c.input;
        Put(dir + stored, log);
        if (c.link) {
            ASSERT_EQ(::symlink(c.link, (dir + c.input).c_str()), 0);
        }
        if (c.logBeside) {
            Put(dir + "Q1ABC.all", log + LogQsoLine("DEC.22.2026", "7  ", "10:25", "Q3ABC", "0002", "0003"));
            Put(dir + "Q1ABC.cbr", quitsExport);
            Put(dir + "Q1ABC.adi", quitsExport);
        }
        const ExportResult result = ExportLogFile(dir + c.input, StationDetails{}, Today, Now);
        EXPECT_EQ(result.error, "");
        std::vector<std::string> expected;
        for (const std::string& name : c.written) expected.push_back(dir + name);
        EXPECT_EQ(result.written, expected);
        EXPECT_EQ(Get(dir + stored), log);
        EXPECT_NE(Get(expected[0]).find("Q2XYZ"), std::string::npos);
        if (c.logBeside) {
            EXPECT_EQ(Get(dir + "Q1ABC.cbr"), quitsExport);
            EXPECT_EQ(Get(dir + "Q1ABC.adi"), quitsExport);
        }
    }
}

// The backup of a run that has quit, exported: the quit's Cabrillo and ADIF files, made
// from the log, stay as they were.
TEST(ExportLogFile, TheBackupOfARunThatQuitLeavesTheQuitsExports) {
    Scenario first(RunFiles::OnDisk());
    first.StartUp();
    LogByKeys(first, "Q2XYZ", "11");
    first.con.Extended(AltX).Type("Y");
    first.Run();
    Scenario second(first.files);
    second.StartUp("", "0001", true);  // the own call as the quit kept it
    LogByKeys(second, "Q3ABC", "12");
    second.con.Extended(AltX).Type("Y");
    second.Run();
    ASSERT_EQ(second.ExitCode(), 0);
    const std::string cabrillo = second.ReadFile("Q1ABC.cbr"), adif = second.ReadFile("Q1ABC.adi");
    ASSERT_NE(cabrillo.find("Q3ABC"), std::string::npos);

    const ExportResult result = ExportLogFile(second.FilePath("Q1ABC.bak"), StationDetails{}, Today, Now);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.written,
              (std::vector<std::string>{second.FilePath("Q1ABC.bak.cbr"), second.FilePath("Q1ABC.bak.adi")}));
    EXPECT_EQ(second.ReadFile("Q1ABC.cbr"), cabrillo);
    EXPECT_EQ(second.ReadFile("Q1ABC.adi"), adif);
    // The backup holds the first run's QSO alone.
    EXPECT_NE(second.ReadFile("Q1ABC.bak.cbr").find("Q2XYZ"), std::string::npos);
    EXPECT_EQ(second.ReadFile("Q1ABC.bak.cbr").find("Q3ABC"), std::string::npos);
}

}  // namespace
}  // namespace talven::testing
