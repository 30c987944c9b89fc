// With the real rigctld: QSOs logged on the frequencies another program sets, a restart,
// an edit of one and the deletion of another, and the Cabrillo and ADIF files read by
// readers written apart from talven (a small Cabrillo reader in Python, the npm package
// adif-parser-ts), at quit and from --export.
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "console/keys.h"
#include "logfile/exports.h"
#include "scenario/harness.h"
#include "station/station_link.h"
#include "support/daemon.h"
#include "sys/net_address.h"

namespace talven::testing {
namespace {

constexpr int kDaemonWaitMs = 20000;

std::vector<std::string> RigctldArgs(int port) { return {"-m", "1", "-T", "127.0.0.1", "-t", std::to_string(port)}; }

// What a command prints; the test fails when it does not end well.
std::string OutputOf(const std::string& command) {
    FILE* out = ::popen((command + " 2>&1").c_str(), "r");
    std::string text;
    for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
    EXPECT_EQ(::pclose(out), 0) << command << "\n" << text;
    return text;
}

std::string Needed(std::string_view program) {
    const std::string path = FindProgram(program);
    EXPECT_FALSE(path.empty()) << program << " is not installed: the exports are read with it";
    return path;
}

std::string CabrilloAsRead(const std::string& file) {
    return OutputOf(Needed("python3") + " " TALVEN_SOURCE_DIR "/tests/readers/read_cabrillo.py " + file);
}

std::string AdifAsRead(const std::string& file) {
    return OutputOf(Needed("node") +
                    " " TALVEN_SOURCE_DIR "/tests/readers/list_adif_records.mjs " ADIF_READER_PREFIX " " + file);
}

struct RadioExport : ::testing::Test {
    RadioExport() : RadioExport(StartOnFreePort("rigctld", RigctldArgs, SOCK_STREAM)) {}
    explicit RadioExport(DaemonOnPort started) : port(started.port), rigctld(std::move(started.daemon)) {}

    void Equip(Scenario& sc) const {
        StationSettings settings;
        settings.rig = ParseNetAddress("127.0.0.1:" + std::to_string(port)).address;
        sc.lg->station = StationLink(settings);
    }
    // Another program on the radio sets hz; the QSO is logged once the logger has it.
    void LogOn(Scenario& sc, long long hz, std::string_view call, std::string_view received) const {
        sc.con.Do([this, hz] {
                  EXPECT_EQ(RunRigctl(port, {"F", std::to_string(hz)}), 0);
              })
            .WaitFor(
                [&sc, hz] {
                    const Radio* radio = sc.lg->station.radio();
                    return radio->Connected() && radio->FrequencyHz() == hz && sc.st().contest.CurrentBand == 4;
                },
                kDaemonWaitMs);
        sc.con.Type(call).Key(TabCode).Type(received).Key(EnterCode);
    }

    int port;
    std::unique_ptr<Daemon> rigctld;
};

TEST_F(RadioExport, EachQsoCarriesItsFrequencyThroughARestartAnEditAndADeletion) {
    Scenario first(RunFiles::OnDisk());
    Equip(first);
    first.StartUp().WaitFor([&] { return first.lg->station.RadioConnected(); }, kDaemonWaitMs);
    LogOn(first, 14'033'000, "Q2AA", "12");
    LogOn(first, 14'040'000, "Q3BB", "13");
    LogOn(first, 14'050'000, "Q4CC", "14");
    first.Run();
    ASSERT_EQ(first.st().contest.QsoCount, 3);

    Scenario later(first.files);
    Equip(later);
    later.StartUp("Q1ABC", "0001", true);
    // Q3BB's number received edited to 0109, Q4CC deleted, and the quit's exports.
    later.con.Extended(AltE).Extended(Up).Key(BackspaceCode).Type("9").Key(EnterCode);
    later.con.Extended(AltY).Extended(AltX).Type("Y");
    later.Run();
    ASSERT_EQ(later.ExitCode(), 0);

    const std::string cabrillo =
        "14033\tCW\t2026-12-22\t1005\tQ1ABC\t0001\tQ2AA\t0102\n"
        "14040\tCW\t2026-12-22\t1005\tQ1ABC\t0201\tQ3BB\t0109\n";
    const std::string adif = "Q2AA\t20M\t14.0330\nQ3BB\t20M\t14.0400\n";
    EXPECT_EQ(CabrilloAsRead(later.FilePath("Q1ABC.cbr")), cabrillo);
    EXPECT_EQ(AdifAsRead(later.FilePath("Q1ABC.adi")), adif);

    // --export reads the frequencies too, from the file beside the log it is given.
    for (const char* file : {"Q1ABC.cbr", "Q1ABC.adi"}) std::filesystem::remove(later.FilePath(file));
    const ExportResult exported = ExportLogFile(later.FilePath("Q1ABC.all"), {}, {2026, 12, 22}, {11, 0, 0});
    ASSERT_EQ(exported.error, "");
    EXPECT_EQ(CabrilloAsRead(later.FilePath("Q1ABC.cbr")), cabrillo);
    EXPECT_EQ(AdifAsRead(later.FilePath("Q1ABC.adi")), adif);
}

}  // namespace
}  // namespace talven::testing
