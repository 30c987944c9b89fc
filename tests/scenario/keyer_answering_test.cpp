// The keyer's notice on the station line with the fake cwdaemon on the virtual clock: a
// keyer killed or frozen while it sends is shown a second after its echo was due and
// nothing waits on it, and the notice goes within a second of its return.
#include <gtest/gtest.h>
#include <memory>

#include "console/keys.h"
#include "scenario/harness.h"
#include "scenario/station_fakes.h"
#include "screen/station_line.h"
#include "station/morse_timing.h"
#include "station/station_link.h"
#include "sys/net_address.h"

namespace talven::testing {
namespace {

constexpr std::string_view NotAnswering = "keyer not answering";

struct KeyerAnswering : ::testing::Test {
    KeyerAnswering() {
        StationSettings settings;
        settings.keyer = ParseNetAddress("127.0.0.1:6789").address;  // the fake's opener stands in
        settings.enterSends = true;
        sc.lg->station = StationLink(settings, {}, cwdaemon->Opener());
        sc.con.AddPeer(*cwdaemon);
    }
    bool Says(std::string_view text) const { return sc.Row(StationRow).find(text) != std::string::npos; }

    std::unique_ptr<FakeCwdaemon> cwdaemon = std::make_unique<FakeCwdaemon>();
    Scenario sc;
};

TEST_F(KeyerAnswering, KilledWhileSendingItIsShownByTheEchoDueAndTheNoticeGoesWithinASecondOfItsReturn) {
    const Span keyed = MorseDuration("CQ TEST Q1ABC Q1ABC TEST", 28);
    Moment sent{}, back{};
    sc.StartUp("Q1ABC").Do([&] { sent = sc.con.MonotonicNow(); }).Extended(F9).Idle(500);
    sc.con.Do([&] {
        EXPECT_TRUE(sc.lg->station.keyer()->Sending());
        cwdaemon->Kill();
    });
    sc.con.IdleUntil([&] { return Says(NotAnswering); }, 20000);
    sc.con.Do([&] {
        EXPECT_LE(sc.con.MonotonicNow() - sent, keyed + 1000ms + 50ms) << "a second after the echo was due";
        EXPECT_FALSE(sc.lg->station.keyer()->Sending()) << "nothing waits on it";
        EXPECT_FALSE(Says("auto CQ")) << "CQ repeated ends with the keyer lost";
    });
    // Asked again, the keyer refuses at once; it stays shown while it is away.
    sc.con.Extended(F1).Idle(5000).Do([&] {
        EXPECT_TRUE(Says(NotAnswering)) << sc.Row(StationRow);
        cwdaemon->Restart();
        back = sc.con.MonotonicNow();
    });
    sc.con.IdleUntil([&] { return !Says(NotAnswering); }, 20000);
    sc.Run();
    EXPECT_FALSE(Says(NotAnswering)) << sc.Row(StationRow);
    EXPECT_LE(sc.con.MonotonicNow() - back, 1000ms);
    EXPECT_EQ(sc.Row(StationRow).substr(40), std::string("CW 28 wpm Run").append(27, ' '));
}

TEST_F(KeyerAnswering, FrozenItIsShownASecondAfterTheEchoWasDueAndTheOwedEchoClearsIt) {
    const Span keyed = MorseDuration("CQ TEST Q1ABC Q1ABC TEST", 28);
    Moment sent{};
    sc.StartUp("Q1ABC").Do([&] {
        cwdaemon->Pause();
        sent = sc.con.MonotonicNow();
    });
    sc.con.Extended(F1).IdleUntil([&] { return Says(NotAnswering); }, 20000);
    sc.con.Do([&] {
        EXPECT_GE(sc.con.MonotonicNow() - sent, keyed);
        EXPECT_LE(sc.con.MonotonicNow() - sent, keyed + 1000ms + 50ms);
        cwdaemon->Resume();
    });
    sc.con.IdleUntil([&] { return !Says(NotAnswering); }, 20000);
    sc.Run();
    EXPECT_FALSE(Says(NotAnswering)) << sc.Row(StationRow);
}

}  // namespace
}  // namespace talven::testing
