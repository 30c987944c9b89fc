// The whole logger with the fake rigctld and cwdaemon on socket pairs, on the virtual
// clock: a radio killed, frozen for a minute or missing an answer, and a radio or keyer
// peer flooding the program, each shown on the station line while the keys go on.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "console/keys.h"
#include "scenario/harness.h"
#include "scenario/station_fakes.h"
#include "screen/entry_fields.h"
#include "screen/station_line.h"
#include "station/station_link.h"
#include "sys/net_address.h"

namespace talven::testing {
namespace {

// Virtual time: a minute passes in no time, so every wait may be long.
constexpr int kDaemonWaitMs = 20000;
constexpr int kFloodMs = 20000;
// What a quiet session may differ by in resident memory: the flood's own chunk is held by
// the fake, in this same process.
constexpr long kFewMbKb = 3 * 1024;
// F7 sends "?", the shortest message.
constexpr std::uint8_t F7 = F1 + 6;

struct StationOnFakes : ::testing::Test {
    explicit StationOnFakes(bool withKeyer = false) {
        StationSettings settings;
        // Addresses to name the connections by; the fakes' openers stand in for them.
        settings.rig = ParseNetAddress("127.0.0.1:4532").address;
        if (withKeyer) settings.keyer = ParseNetAddress("127.0.0.1:6789").address;
        sc.lg->station = StationLink(settings, rigctld->Opener(), cwdaemon->Opener());
        sc.con.AddPeer(*rigctld);
        sc.con.AddPeer(*cwdaemon);
    }
    bool StationLineSays(std::string_view text) const { return sc.Row(StationRow).find(text) != std::string::npos; }
    // Another program on the same radio turns its dial.
    void TuneElsewhere(long long hz) { rigctld->hz = hz; }
    // The call field as the screen shows it.
    std::string CallShown() const { return sc.Row(StatusRow, CallFieldX1, CallFieldX2); }

    std::unique_ptr<FakeRigctld> rigctld = std::make_unique<FakeRigctld>();
    std::unique_ptr<FakeCwdaemon> cwdaemon = std::make_unique<FakeCwdaemon>();
    Scenario sc;
};

TEST_F(StationOnFakes, ALostRigctldIsShownLoggingGoesOnAndTheBandFollowsAgainAfterItsReturn) {
    sc.StartUp().IdleUntil([&] { return StationLineSays("145000.0 kHz"); }, kDaemonWaitMs);
    sc.con.Do([&] { rigctld->Kill(); })
        .IdleUntil([&] { return StationLineSays("Radio not connected"); }, kDaemonWaitMs);
    sc.con.Do([&] { EXPECT_TRUE(StationLineSays("Radio not connected")) << sc.Row(StationRow); });
    sc.con.Type("DL1XYZ").Key(TabCode).Type("0102").Key(EnterCode);
    sc.con.Do([&] {
        EXPECT_EQ(sc.st().contest.QsoCount, 1);
        rigctld->Restart();
    });
    sc.con.IdleUntil([&] { return sc.lg->station.RadioConnected(); }, kDaemonWaitMs);
    sc.con.Do([&] { TuneElsewhere(14'025'000); })
        .IdleUntil([&] { return sc.st().contest.CurrentBand == 4; }, kDaemonWaitMs);
    sc.Run();
    EXPECT_EQ(sc.st().contest.CurrentBand, 4) << sc.Row(StationRow);
    EXPECT_TRUE(StationLineSays("14025.0 kHz")) << sc.Row(StationRow);
}

// rigctld stopped with the connection open: every request goes unanswered for a minute.
// The station line says so within the second and a half of a request's wait, the keys
// are answered throughout, and the radio is back once rigctld answers again.
TEST_F(StationOnFakes, ARadioFrozenForAMinuteIsShownWhileTheKeysGoOnAndIsBackAfterIt) {
    std::vector<std::string> linesDuringFreeze;
    sc.StartUp().IdleUntil([&] { return StationLineSays("145000.0 kHz"); }, kDaemonWaitMs);
    sc.con.Do([&] { rigctld->Pause(); }).Idle(2000);
    sc.con.Do([&] { EXPECT_EQ(sc.Row(StationRow).substr(0, 20), " Radio not connected") << sc.Row(StationRow); });
    for (int second = 0; second < 58; ++second) {
        sc.con.Idle(1000).Do([&] { linesDuringFreeze.push_back(sc.Row(StationRow)); });
        if (second == 20) sc.con.Type("DL1");
        if (second == 21) sc.con.Do([&] { EXPECT_EQ(CallShown(), "DL1      "); });
        if (second == 30) sc.con.Type("XYZ").Key(TabCode).Type("0102").Key(EnterCode);
    }
    sc.con.Do([&] {
        EXPECT_EQ(sc.st().contest.QsoCount, 1) << "logged while the radio was frozen";
        EXPECT_GE(rigctld->Connections(), 10) << "tried again every few seconds";
        rigctld->Resume();
    });
    sc.con.IdleUntil([&] { return StationLineSays("145000.0 kHz"); }, 5000);
    sc.Run();
    EXPECT_TRUE(StationLineSays("145000.0 kHz")) << sc.Row(StationRow);
    for (const std::string& line : linesDuringFreeze) {
        EXPECT_EQ(line.find("kHz"), std::string::npos) << "no frequency while frozen: " << line;
    }
    EXPECT_EQ(sc.st().contest.QsoLineStore[1]->line.Sub(10, 3), BandName[1]) << "the band stayed where it was";
}

// One answer lost: the connection is given up after its second and made afresh, and the
// frequency comes back with it.
TEST_F(StationOnFakes, ALostAnswerDropsTheConnectionWhichIsMadeAfresh) {
    sc.StartUp().IdleUntil([&] { return StationLineSays("145000.0 kHz"); }, kDaemonWaitMs);
    sc.con.Do([&] { rigctld->LoseNextAnswer(); }).Idle(1500);
    sc.con.Do([&] {
        EXPECT_TRUE(StationLineSays("Radio not connected")) << sc.Row(StationRow);
        TuneElsewhere(7'012'000);
    });
    sc.con.IdleUntil([&] { return StationLineSays("7012.0 kHz"); }, kDaemonWaitMs);
    sc.Run();
    EXPECT_TRUE(StationLineSays("7012.0 kHz")) << sc.Row(StationRow);
    EXPECT_EQ(sc.st().contest.CurrentBand, 3);
    EXPECT_EQ(rigctld->Connections(), 2);
}

// A peer at the radio's address that streams megabytes of what is no answer, for twenty
// seconds: the program holds a few kilobytes of it at a time, says so on the station
// line, and the keys typed meanwhile are answered.
TEST_F(StationOnFakes, ARadioPeerStreamingWithoutEndCostsNoMemoryAndIsShown) {
    long quietKb = 0, floodedKb = 0;
    bool shown = false;
    sc.StartUp().IdleUntil([&] { return StationLineSays("145000.0 kHz"); }, kDaemonWaitMs);
    sc.con.Idle(3000).Do([&] {
        quietKb = ResidentKb();
        rigctld->Flood(true);
    });
    for (int step = 0; step < kFloodMs / 1000; ++step) {
        sc.con.Idle(1000).Do([&] { shown = shown || StationLineSays("Radio not connected, answers garbled"); });
    }
    sc.con.Type("DL1XYZ").Do([&] {
        EXPECT_EQ(CallShown(), "DL1XYZ   ");
        floodedKb = ResidentKb();
        rigctld->Flood(false);
    });
    sc.con.IdleUntil([&] { return StationLineSays("145000.0 kHz"); }, kDaemonWaitMs);
    sc.Run();
    EXPECT_TRUE(shown);
    EXPECT_GT(rigctld->FloodedBytes(), std::size_t{1} << 20) << "the flood went on through the reconnections";
    EXPECT_LT(floodedKb - quietKb, kFewMbKb);
    EXPECT_TRUE(StationLineSays("145000.0 kHz")) << sc.Row(StationRow);
}

struct KeyerOnFakes : StationOnFakes {
    KeyerOnFakes() : StationOnFakes(true) {}
};

// A peer at the keyer's address that floods datagrams without a line end: the socket is
// dropped and the station line says why; the next message opens another.
TEST_F(KeyerOnFakes, AKeyerPeerFloodingDatagramsCostsNoMemoryAndIsShown) {
    long quietKb = 0, floodedKb = 0;
    bool shown = false;
    sc.StartUp("Q1ABC").Extended(F1).IdleUntil([&] { return !sc.lg->station.keyer()->Sending(); }, kDaemonWaitMs);
    sc.con.Do([&] {
        EXPECT_TRUE(sc.lg->station.keyer()->Answering());
        quietKb = ResidentKb();
        cwdaemon->Flood(true);
    });
    for (int step = 0; step < kFloodMs / 1000; ++step) {
        // Each message opens the socket again, to meet the flood again.
        sc.con.Extended(F7).Idle(1000).Do([&] { shown = shown || StationLineSays("keyer answers garbled"); });
    }
    sc.con.Type("DL1XYZ").Do([&] {
        EXPECT_EQ(CallShown(), "DL1XYZ   ");
        floodedKb = ResidentKb();
        cwdaemon->Flood(false);
    });
    sc.con.Extended(F7).IdleUntil([&] { return sc.lg->station.keyer()->Answering(); }, kDaemonWaitMs);
    sc.Run();
    EXPECT_TRUE(shown);
    EXPECT_GT(cwdaemon->FloodedBytes(), std::size_t{1} << 20);
    EXPECT_LT(floodedKb - quietKb, kFewMbKb);
    EXPECT_TRUE(sc.lg->station.keyer()->Answering());
    EXPECT_FALSE(StationLineSays("garbled")) << sc.Row(StationRow);
    EXPECT_EQ(cwdaemon->texts.back(), "?");
}

}  // namespace
}  // namespace talven::testing
