// Each QSO's frequency, kept beside the log with a radio: through a restart, an edit and a
// deletion it stays with its own QSO and reaches the Cabrillo and ADIF files; without a
// radio nothing of it is written; a damaged file costs frequencies, never QSOs.
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "console/keys.h"
#include "logfile/frequency_file.h"
#include "scenario/fake_radio.h"
#include "scenario/harness.h"
#include "scenario/log_lines.h"
#include "scenario/operator_keys.h"
#include "station/station_link.h"

namespace talven::testing {
namespace {

constexpr const char* FrequencyFile = "Q1ABC.frq";

// A radio for the scenario, left for the test to turn.
FakeRadio* GiveRadio(Scenario& sc) {
    auto radio = std::make_unique<FakeRadio>();
    FakeRadio* turned = radio.get();
    sc.lg->station = StationLink(std::move(radio), nullptr, StationSettings{});
    return turned;
}

// Logs a QSO with the radio on hz (none: without a radio).
void LogOn(Scenario& sc, FakeRadio* radio, long long hz, std::string_view call, std::string_view received) {
    if (radio != nullptr) sc.con.Do([radio, hz] { radio->hz = hz; });
    LogByKeys(sc, call, received);
}

// The "QSO:" lines of a Cabrillo file.
std::vector<std::string> CabrilloQsoLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::string_view line : SplitLines(text))
        if (line.starts_with("QSO:")) lines.emplace_back(line);
    return lines;
}

std::string CabrilloLine(std::string_view kilohertz, std::string_view time, std::string_view sent,
                         std::string_view call, std::string_view received) {
    return "QSO: " + std::string(kilohertz) + " CW 2026-12-22 " + std::string(time) + " Q1ABC         " +
           std::string(sent) + "   " + Call9(call) + "     " + std::string(received);
}

// Three QSOs on 20 m, a restart, the second one's number received edited, the third
// deleted, and the quit that writes the exports.
void LogRestartEditDeleteQuit(Scenario& first, bool withRadio) {
    FakeRadio* radio = withRadio ? GiveRadio(first) : nullptr;
    if (radio != nullptr) radio->hz = 14'033'000;
    first.StartUp();
    // To 20 m: the band follows the radio, or the band keys move it.
    if (radio != nullptr) first.con.Idle(100);
    if (radio == nullptr) first.con.Extended(AltB).Extended(AltB).Extended(AltB);
    LogOn(first, radio, 14'033'000, "Q2AA", "12");
    LogOn(first, radio, 14'040'560, "Q3BB", "13");
    LogOn(first, radio, 14'050'000, "Q4CC", "14");
    first.Run();

    Scenario later(first.files);
    FakeRadio* again = withRadio ? GiveRadio(later) : nullptr;
    if (again != nullptr) again->hz = 14'033'000;
    later.StartUp("Q1ABC", "0001", true);
    // The editor opens on the last QSO; one up is the second, whose number received
    // loses its last digit for a 9.
    later.con.Extended(AltE).Extended(Up).Key(BackspaceCode).Type("9").Key(EnterCode);
    later.con.Extended(AltY);
    later.con.Extended(AltX).Type("Y");
    later.Run();
    ASSERT_TRUE(later.Ended());
}

TEST(FrequencyFile, EachQsoKeepsItsFrequencyThroughARestartAnEditAndADeletion) {
    Scenario sc;
    LogRestartEditDeleteQuit(sc, true);
    EXPECT_EQ(CabrilloQsoLines(sc.ReadFile("Q1ABC.cbr")),
              (std::vector<std::string>{CabrilloLine("14033", "1005", "0001", "Q2AA", "0102"),
                                        CabrilloLine("14040", "1005", "0201", "Q3BB", "0109")}));
    const std::string adif = sc.ReadFile("Q1ABC.adi");
    EXPECT_NE(adif.find("<BAND:3>20M <FREQ:7>14.0330 <MODE:2>CW"), std::string::npos) << adif;
    EXPECT_NE(adif.find("<BAND:3>20M <FREQ:8>14.04056 <MODE:2>CW"), std::string::npos) << adif;
    EXPECT_EQ(adif.find("<CALL:4>Q4CC"), std::string::npos) << adif;
    // One line for each QSO of the log, the edited one under its new line.
    const std::vector<std::string> lines = QsoLines(sc.ReadFile("Q1ABC.all"));
    ASSERT_EQ(lines.size(), 2u);
    FrequencyBook book(sc.ReadFile(FrequencyFile));
    EXPECT_EQ(book.Take(QsoKeyOf(lines[0]), 4).value_or(QsoTag{}).hz, 14'033'000);
    EXPECT_EQ(book.Take(QsoKeyOf(lines[1]), 4).value_or(QsoTag{}).hz, 14'040'560);
    EXPECT_EQ(SplitLines(sc.ReadFile(FrequencyFile)).size(), 2u);
}

TEST(FrequencyFile, WithoutARadioNoneIsWrittenAndTheExportsGiveTheBandEdge) {
    Scenario sc;
    LogRestartEditDeleteQuit(sc, false);
    EXPECT_FALSE(sc.FileExists(FrequencyFile));
    EXPECT_FALSE(sc.FileExists(Folder::TemporaryName(FrequencyFile)));
    EXPECT_EQ(CabrilloQsoLines(sc.ReadFile("Q1ABC.cbr")),
              (std::vector<std::string>{CabrilloLine("14000", "1005", "0001", "Q2AA", "0102"),
                                        CabrilloLine("14000", "1005", "0201", "Q3BB", "0109")}));
    EXPECT_EQ(sc.ReadFile("Q1ABC.adi").find("<FREQ"), std::string::npos);
}

TEST(FrequencyFile, ARadioThatGivesNoFrequencyInTheBandLeavesTheQsoWithoutOne) {
    Scenario sc;
    FakeRadio* radio = GiveRadio(sc);
    sc.StartUp();
    sc.con.Do([radio] { radio->hz = 14'010'000; });
    sc.con.Idle(100);
    LogOn(sc, radio, 10'110'000, "Q2AA", "12");  // 30 m: no band of the contest
    sc.con.Do([radio] { radio->connected = false; });
    LogByKeys(sc, "Q3BB", "13");
    sc.con.Extended(AltX).Type("Y");
    sc.Run();
    for (const std::string& line : CabrilloQsoLines(sc.ReadFile("Q1ABC.cbr")))
        EXPECT_TRUE(line.starts_with("QSO: 14000 ")) << line;
    // Each still has its line, with its identifier.
    EXPECT_EQ(SplitLines(sc.ReadFile(FrequencyFile)).size(), 2u);
}

// A log of two QSOs on 20 m as a start-up reads it back.
std::string TwoQsoLog() {
    return LogHeaderText("Q1ABC") + LogQsoLine("DEC.22.2026", "14 ", "10:01", "Q2AA", "0001", "0102") +
           LogQsoLine("DEC.22.2026", "14 ", "10:02", "Q3BB", "0201", "0103");
}

// A start with the radio on 14030 kHz, a QSO with Q4CC, and the quit that writes the exports.
void StartLogQ4ccAndQuit(Scenario& sc) {
    GiveRadio(sc)->hz = 14'030'000;
    sc.StartUp("Q1ABC", "0001", true);
    LogByKeys(sc, "Q4CC", "14");
    sc.con.Extended(AltX).Type("Y");
    sc.Run();
}

TEST(FrequencyFile, ADamagedFileStopsNeitherTheStartNorTheLoggingAndGivesNoQsoAnotherFrequency) {
    const std::string secondKey =
        QsoKeyOf(MakeLogLine("DEC.22.2026", "14 ", "CW", "10:02", Call9("Q3BB"), "0201", "0103", '1'));
    const std::string good = FrequencyLine(secondKey, QsoTag{0x1234, 14'025'000, "CW"}) + "\r\n";
    // Each damaged file leaves the first QSO without a frequency; the good line, where
    // there is one, still gives the second its own.
    const struct {
        const char* what;
        std::string content;
        const char* secondKilohertz;
        const char* thirdKilohertz = "14030";  // the QSO logged after the start
    } cases[] = {
        {"words of nothing", "garbage\r\n" + good, "14025"},
        {"a line cut short", good.substr(0, 30) + "\r\n", "14000"},
        {"control and code-page bytes", std::string("\x01\x1b[2J\xff\xfe 5 CW ") + secondKey + "\r\n" + good, "14025"},
        {"a frequency no radio has", "0000000000001234 99999999999999999 CW " + secondKey + "\r\n", "14000"},
        {"an identifier that is no number", "zzzzzzzzzzzzzzzz 14025000 CW " + secondKey + "\r\n", "14000"},
        {"a key of another QSO's time",
         FrequencyLine(QsoKeyOf(MakeLogLine("DEC.22.2026", "14 ", "CW", "10:03", Call9("Q3BB"), "0201", "0103", '1')),
                       QsoTag{0x99, 14'070'000, "CW"}) +
             "\r\n",
         "14000"},
        // Nothing can be written there either, and the QSO logged goes without.
        {"a file that is a folder", "", "14000", "14000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario sc(RunFiles::OnDisk());
        sc.WriteFile("Q1ABC.all", TwoQsoLog());
        if (std::string_view(c.what) == "a file that is a folder") {
            std::filesystem::create_directory(sc.FilePath(FrequencyFile));
        } else {
            sc.WriteFile(FrequencyFile, c.content);
        }
        StartLogQ4ccAndQuit(sc);
        ASSERT_EQ(sc.ExitCode(), 0);
        EXPECT_EQ(QsoLines(sc.ReadFile("Q1ABC.all")).size(), 3u);
        const std::vector<std::string> qsos = CabrilloQsoLines(sc.ReadFile("Q1ABC.cbr"));
        ASSERT_EQ(qsos.size(), 3u);
        EXPECT_TRUE(qsos[0].starts_with("QSO: 14000 ")) << qsos[0];
        EXPECT_TRUE(qsos[1].starts_with("QSO: " + std::string(c.secondKilohertz) + " ")) << qsos[1];
        EXPECT_TRUE(qsos[2].starts_with("QSO: " + std::string(c.thirdKilohertz) + " ")) << qsos[2];
    }
}

// A frequency is kept only inside its QSO's band, and a file larger than any log within
// its limit has is written afresh from the log at the start, so that the QSOs logged after
// it keep theirs; each QSO's kHz in the Cabrillo file says which frequency it has.
TEST(FrequencyFile, AFrequencyOutsideItsBandIsNoneAndAFilePastItsLimitIsWrittenAfresh) {
    const auto keyOf = [](const char* time, const char* call, const char* sent, const char* received) {
        return QsoKeyOf(MakeLogLine("DEC.22.2026", "14 ", "CW", time, Call9(call), sent, received, '1'));
    };
    const auto fileOf = [&](long long firstHz, long long secondHz) {
        return FrequencyLine(keyOf("10:01", "Q2AA", "0001", "0102"), QsoTag{0x11, firstHz, "CW"}) + "\r\n" +
               FrequencyLine(keyOf("10:02", "Q3BB", "0201", "0103"), QsoTag{0x12, secondHz, "CW"}) + "\r\n";
    };
    const struct {
        const char* what;
        std::string content;
        bool oversized;
        std::vector<std::string> kilohertz;  // of Q2AA, Q3BB and Q4CC, logged after the start
    } cases[] = {
        {"frequencies of the QSOs' band", fileOf(14'021'000, 14'025'000), false, {"14021", "14025", "14030"}},
        {"a frequency of no band", fileOf(999'999'999'999, 14'025'000), false, {"14000", "14025", "14030"}},
        {"a frequency of another band", fileOf(7'010'000, 14'025'000), false, {"14000", "14025", "14030"}},
        {"a band's edges", fileOf(14'000'000, 14'350'000), false, {"14000", "14350", "14030"}},
        {"a file past its limit", fileOf(14'021'000, 14'025'000), true, {"14000", "14000", "14030"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario sc(RunFiles::OnDisk());
        sc.WriteFile("Q1ABC.all", TwoQsoLog());
        sc.WriteFile(FrequencyFile, c.content);
        // Past the limit without a byte more to write: the file is never read.
        if (c.oversized) std::filesystem::resize_file(sc.FilePath(FrequencyFile), FrequencyFileSizeLimit + 1);
        StartLogQ4ccAndQuit(sc);
        ASSERT_EQ(sc.ExitCode(), 0);
        const std::vector<std::string> qsos = CabrilloQsoLines(sc.ReadFile("Q1ABC.cbr"));
        ASSERT_EQ(qsos.size(), c.kilohertz.size());
        for (std::size_t i = 0; i < qsos.size(); ++i)
            EXPECT_TRUE(qsos[i].starts_with("QSO: " + c.kilohertz[i] + " ")) << qsos[i];
        // Written afresh: a line for each QSO, none of them with a frequency outside its band.
        const std::string written = sc.ReadFile(FrequencyFile);
        EXPECT_EQ(SplitLines(written).size(), 3u);
        EXPECT_EQ(written.find("999999999999"), std::string::npos);
        EXPECT_EQ(written.find(" 7010000 "), std::string::npos);
    }
}

}  // namespace
}  // namespace talven::testing
