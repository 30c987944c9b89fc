// The whole logger, headless, with hamlib's dummy radio behind a real rigctld and a real
// cwdaemon keying nothing: the band follows the radio, and a function key's message
// reaches the keyer. The fakes of the scenario tests take the rest in virtual time.
#include <gtest/gtest.h>
#include <memory>
#include <sys/socket.h>

#include "console/keys.h"
#include "model/state.h"
#include "scenario/harness.h"
#include "screen/station_line.h"
#include "station/station_link.h"
#include "support/daemon.h"
#include "sys/net_address.h"

namespace talven::testing {
namespace {

// The program times rigctld's answers by the real clock, a second each; on a loaded or
// sanitized machine one may come late, and the program then drops the connection and
// retries some seconds on. The waits for the radio allow for a few such rounds.
constexpr int kDaemonWaitMs = 20000;

NetAddress Loopback(int port) { return ParseNetAddress("127.0.0.1:" + std::to_string(port)).address; }

std::vector<std::string> RigctldArgs(int port) { return {"-m", "1", "-T", "127.0.0.1", "-t", std::to_string(port)}; }

std::vector<std::string> CwdaemonArgs(int port) {
    return {"-n", "-d", "null", "-x", "n", "-y", "i", "-p", std::to_string(port)};
}

// Another program on the same radio turns its dial.
void TuneElsewhere(int port, long long hz) { EXPECT_EQ(RunRigctl(port, {"F", std::to_string(hz)}), 0); }

struct StationWithRigctld : ::testing::Test {
    StationWithRigctld() : StationWithRigctld(StartOnFreePort("rigctld", RigctldArgs, SOCK_STREAM)) {}
    explicit StationWithRigctld(DaemonOnPort started) : port(started.port), rigctld(std::move(started.daemon)) {
        StationSettings settings;
        settings.rig = Loopback(port);
        sc.lg->station = StationLink(settings);
    }

    int port;
    std::unique_ptr<Daemon> rigctld;
    Scenario sc;
};

TEST_F(StationWithRigctld, TheBandFollowsTheRadioAndTheQsoIsLoggedOnIt) {
    sc.StartUp().WaitFor([&] { return sc.lg->station.RadioConnected(); }, kDaemonWaitMs);
    sc.con.Do([&] { TuneElsewhere(port, 7'012'000); })
        .WaitFor([&] { return sc.st().contest.CurrentBand == 3; }, kDaemonWaitMs);
    sc.con.Type("DL1XYZ").Key(TabCode).Type("0102").Key(EnterCode);
    sc.Run();
    EXPECT_EQ(sc.st().contest.CurrentBand, 3) << sc.Row(StationRow);
    ASSERT_EQ(sc.st().contest.QsoCount, 1);
    EXPECT_EQ(sc.st().contest.QsoLineStore[1]->line.Sub(10, 3), BandName[3]);
    // The log itself, read back by a later start, holds the QSO on 7 MHz.
    Scenario later(sc.files);
    later.StartUp("Q1ABC", "0001", true);
    later.Run();
    ASSERT_EQ(later.st().contest.QsoCount, 1);
    EXPECT_EQ(later.st().contest.QsoLineStore[1]->line.Sub(10, 3), BandName[3]);
}

TEST(StationWithCwdaemon, FunctionKeyOneReachesCwdaemonWithTheOwnCall) {
    DaemonOnPort started = StartOnFreePort("cwdaemon", CwdaemonArgs, SOCK_DGRAM);
    const int port = started.port;
    Daemon& cwdaemon = *started.daemon;
    ASSERT_TRUE(cwdaemon.WaitForOutput("starting generator")) << cwdaemon.Output();
    Scenario sc;
    StationSettings settings;
    settings.keyer = Loopback(port);
    sc.lg->station = StationLink(settings);
    sc.StartUp("Q1ABC").Extended(F1).WaitFor(
        [&] { return cwdaemon.Output().find("request: \"CQ TEST Q1ABC Q1ABC TEST\"") != std::string::npos; });
    sc.Run();
    EXPECT_TRUE(cwdaemon.WaitForOutput("request: \"CQ TEST Q1ABC Q1ABC TEST\"")) << cwdaemon.Output();
}

}  // namespace
}  // namespace talven::testing
