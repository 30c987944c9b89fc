// The station's settings file read by the real binary: a radio named in [rig] shows on the
// station line and asks for a row more, [broadcast] tells a listener of each QSO, and
// [cabrillo] fills the header of an export made from the command line.
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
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
