// The station's settings file read by the real binary: a radio named in [rig] shows on the
// station line and asks for a row more, [broadcast] tells a listener of each QSO, and
// [cabrillo] fills the header of an export made from the command line; beyond 16
// broadcast addresses, or under a limit of open files below what the run needs, the start
// is refused.
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>

#include "model/formats.h"
#include "support/broadcast_listener.h"
#include "support/daemon.h"
#include "terminal/terminal_fixture.h"

namespace talven {
namespace {

using namespace talven::testing;

class StationSettingsTest : public TerminalTest {
protected:
    // The settings file in the place XDG_CONFIG_HOME gives.
    PtyOptions WithSettings(const std::string& text) const {
        WriteFile(dir_ / "config/talven/talven.conf", text);
        PtyOptions o = Options();
        o.env = {{"HOME", dir_.string()}, {"XDG_CONFIG_HOME", (dir_ / "config").string()}};
        return o;
    }
};

TEST_F(StationSettingsTest, ARadioInTheSettingsShowsOnRow23AndFollowsTheRig) {
    const DaemonOnPort rigctld = StartOnFreePort(
        "rigctld",
        [](int port) { return std::vector<std::string>{"-m", "1", "-T", "127.0.0.1", "-t", std::to_string(port)}; },
        SOCK_STREAM);
    ASSERT_TRUE(rigctld.daemon);
    const int port = rigctld.port;
    PtySession s(WithSettings("# the station\n[rig]\naddress = 127.0.0.1:" + std::to_string(port) + "\n"));
    StartContest(s, false);
    // hamlib's dummy radio starts on 145 MHz in FM: outside the six bands.
    ASSERT_TRUE(s.WaitForText(2, 23, "Radio 145000.0 kHz")) << s.Text(1, 23, 80);
    EXPECT_EQ(s.CellAt(2, 23).fgIndex, AnsiLightGray);
    EXPECT_EQ(s.CellAt(2, 23).bgIndex, AnsiBlack);
    // Alt+B moves the radio to the CW end of the next band up from the band shown.
    s.Send(
        "\x1b"
        "b");
    ASSERT_TRUE(s.WaitForText(2, 23, "Radio 3530.0 kHz")) << s.Text(1, 23, 80);
}

TEST_F(StationSettingsTest, ABroadcastAddressHearsOfEachQsoAndTheScreenStaysAsWithoutOne) {
    BroadcastListener listener;
    PtySession s(WithSettings("[broadcast]\naddress = " + listener.Address().text + "\n"));
    StartContest(s, false);
    s.Send("Q2AA\t12\r");
    bool heard = false;
    for (int i = 0; i < 500 && !heard; ++i, ShortPause())
        for (const std::string& datagram : listener.Heard())
            heard = heard || datagram.find("<call>Q2AA</call>") != std::string::npos;
    EXPECT_TRUE(heard);
    ASSERT_EQ(listener.Heard().size(), 1u);
    EXPECT_NE(listener.Heard()[0].find("<contactinfo>"), std::string::npos) << listener.Heard()[0];
    // No station line: the broadcasts are no radio and no keyer.
    EXPECT_EQ(s.Text(1, 23, 80), std::string(80, ' '));
}

// Each address keeps a socket for the run: past 16 the start stops at the line.
TEST_F(StationSettingsTest, SeventeenBroadcastAddressesStopTheStartAtTheirLine) {
    std::string addresses;
    for (int port = 12060; port < 12077; ++port) addresses += " 127.0.0.1:" + std::to_string(port);
    PtySession s(WithSettings("[broadcast]\naddress =" + addresses + "\n"));
    ASSERT_TRUE(s.WaitForExit());
    EXPECT_EQ(s.Status()->code, 1);
    EXPECT_NE(s.Output().find("talven.conf:2: bad value for address: 17 addresses, at most 16 are taken"),
              std::string::npos)
        << s.Output();
    EXPECT_FALSE(fs::exists(dir_ / "Q1ABC.all"));
}

// The start checks the limit of open files against what the station and the folder may
// hold at once: below it, the start is refused and says which limit to raise and to what;
// at that figure, with 16 broadcast addresses each told of every QSO, every QSO is logged
// and the quit writes every file.
TEST_F(StationSettingsTest, SixteenBroadcastAddressesUnderTheLimitTheStartChecksKeepEveryQso) {
    std::vector<std::unique_ptr<BroadcastListener>> listeners;
    std::string addresses;
    for (int i = 0; i < 16; ++i) {
        listeners.push_back(std::make_unique<BroadcastListener>());
        addresses += " " + listeners.back()->Address().text;
    }
    const auto limited = [&](int files) {
        PtyOptions o = WithSettings("[broadcast]\naddress =" + addresses + "\n");
        const std::string limit = std::to_string(files);
        o.commandPrefix = {"prlimit", "--nofile=" + limit + ":" + limit, "--"};
        return o;
    };
    int needed = 0;
    {
        PtySession refused(limited(8));
        ASSERT_TRUE(refused.WaitForExit());
        EXPECT_EQ(refused.Status()->code, 1) << refused.Output();
        const std::string said = "talven: the limit of open files (ulimit -n) is 8, and this run may need ";
        const std::size_t at = refused.Output().find(said);
        ASSERT_NE(at, std::string::npos) << refused.Output();
        needed = std::atoi(refused.Output().c_str() + at + said.size());
        EXPECT_NE(refused.Output().find("raise it to at least " + std::to_string(needed)), std::string::npos);
        EXPECT_FALSE(fs::exists(dir_ / "Q1ABC.all"));
    }
    ASSERT_GT(needed, 8);
    PtySession s(limited(needed));
    StartContest(s, false);
    const char* calls[] = {"Q2AA", "Q3BB", "Q4CC", "Q5DD"};
    for (const char* call : calls) {
        s.Send(std::string(call) + "\t12\r");
        ASSERT_TRUE(s.WaitForText(21, 20, call)) << s.Text(1, 20, 80);
    }
    s.Send("\x1bx");
    ASSERT_TRUE(s.WaitForText(10, 22, "   Do you really want to quit?  (Y/N)"));
    s.Send("Y");
    ASSERT_TRUE(s.WaitForExit());
    EXPECT_EQ(s.Status()->code, 0);
    const std::string log = ReadFile(dir_ / "Q1ABC.all");
    for (const char* call : calls) EXPECT_NE(log.find(call), std::string::npos) << call << log;
    EXPECT_NE(log.find("TOTAL SCORE:"), std::string::npos);
    for (const char* file : {"Q1ABC.sum", "Q1ABC.cbr", "Q1ABC.adi", "Talven.ini"})
        EXPECT_TRUE(fs::exists(dir_ / file)) << file;
    for (auto& listener : listeners) {
        std::size_t heard = 0;
        for (int i = 0; i < 500 && heard < std::size(calls); ++i, ShortPause()) heard = listener->Heard().size();
        EXPECT_EQ(heard, std::size(calls)) << listener->Address().text;
    }
}

TEST_F(StationSettingsTest, WithAStationLineTheLeastTerminalHas23Rows) {
    const int port = FreeLoopbackPort(SOCK_STREAM);
    ExpectOneRowShortUntilItGrows(WithSettings("[rig]\naddress = 127.0.0.1:" + std::to_string(port) + "\n"), 23);
}

TEST_F(StationSettingsTest, TheCabrilloSectionFillsTheHeaderOfAnExportedBackup) {
    const fs::path folder = dir_ / "last year";
    WriteFile(folder / "Q1ABC.bak",
              LogHeaderText("Q1ABC") +
                  MakeLogLine("DEC.22.2026", "14 ", "CW", "10:01", "K1AA     ", "0001", "0712", '1') + "\r\n");
    WriteFile(dir_ / "station.conf",
              "[cabrillo]\nname = Ann Operator\naddress = 1 Main Street | 12345 Town\npower = LOW\n"
              "station = PORTABLE\n");
    // Without a terminal, as a script or a cron job would run it.
    const std::string command = "cd '" + dir_.string() + "' && HOME=. '" + TALVEN_BINARY +
                                "' --config station.conf --export 'last year/Q1ABC.bak' </dev/null 2>&1";
    std::FILE* run = ::popen(command.c_str(), "r");
    ASSERT_NE(run, nullptr);
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, run) != nullptr) out += buffer;
    const int status = ::pclose(run);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_EQ(out, "last year/Q1ABC.cbr\nlast year/Q1ABC.adi\n");
    const std::string cabrillo = ReadFile(folder / "Q1ABC.cbr");
    for (const char* line : {"NAME: Ann Operator\r\n", "ADDRESS: 1 Main Street\r\nADDRESS: 12345 Town\r\n",
                             "CATEGORY-POWER: LOW\r\n", "CATEGORY-STATION: PORTABLE\r\n", "EMAIL:\r\n"})
        EXPECT_NE(cabrillo.find(line), std::string::npos) << line << cabrillo;
    EXPECT_NE(ReadFile(folder / "Q1ABC.adi").find("<CALL:4>K1AA"), std::string::npos);
}

}  // namespace
}  // namespace talven
