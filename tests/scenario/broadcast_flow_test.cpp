// The broadcasts on the console's clock, with a radio the test stands in for: the radio
// told at once when it moves and every ten seconds while it is connected; QSOs told
// without a radio too; an address where nothing listens, or that takes nothing, never
// holds the logging up or changes what it writes.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <vector>

#include "console/keys.h"
#include "scenario/fake_radio.h"
#include "scenario/harness.h"
#include "scenario/operator_keys.h"
#include "station/station_link.h"
#include "support/broadcast_listener.h"

namespace talven::testing {
namespace {

std::size_t CountOf(const std::vector<std::string>& heard, std::string_view root, std::size_t from = 0) {
    std::size_t count = 0;
    for (std::size_t i = from; i < heard.size(); ++i)
        count += heard[i].find("<" + std::string(root) + ">") != std::string::npos;
    return count;
}

TEST(BroadcastFlow, TheRadioIsToldAtOnceWhenItMovesAndEveryTenSecondsWhileItIsConnected) {
    BroadcastListener listener;
    Scenario sc;
    auto owned = std::make_unique<FakeRadio>();
    FakeRadio* radio = owned.get();
    radio->hz = 14'025'000;
    StationSettings settings;
    settings.broadcast = {listener.Address()};
    sc.lg->station = StationLink(std::move(owned), nullptr, settings);
    std::vector<std::size_t> counts;
    auto count = [&] { counts.push_back(CountOf(listener.Heard(), "RadioInfo")); };
    sc.StartUp().Idle(500).Do(count);
    // A minute left alone: a report every ten seconds.
    sc.con.Idle(60'000).Do(count);
    // Moved: told within the second, long before the next ten seconds are up.
    sc.con.Do([radio] { radio->hz = 7'012'340; }).Idle(900).Do(count);
    sc.con.Do([radio] { radio->mode = "USB"; }).Idle(900).Do(count);
    // Gone: told once, and then no more.
    sc.con.Do([radio] { radio->connected = false; }).Idle(900).Do(count).Idle(30'000).Do(count);
    sc.Run();

    ASSERT_EQ(counts.size(), 6u);
    EXPECT_EQ(counts[0], 1u);
    EXPECT_EQ(counts[1] - counts[0], 6u);
    EXPECT_EQ(counts[2] - counts[1], 1u);
    EXPECT_EQ(counts[3] - counts[2], 1u);
    EXPECT_EQ(counts[4] - counts[3], 1u);
    EXPECT_EQ(counts[5], counts[4]);
    const std::vector<DatagramFields> radioInfo =
        OfKind(ParsedByPython(listener.Heard(), TALVEN_SOURCE_DIR), "RadioInfo");
    ASSERT_EQ(radioInfo.size(), counts[5]);
    EXPECT_EQ(radioInfo.front().at("Freq"), "1402500");
    EXPECT_EQ(radioInfo[counts[1]].at("Freq"), "701234");
    EXPECT_EQ(radioInfo[counts[2]].at("Mode"), "USB");
    EXPECT_EQ(radioInfo.back().at("IsConnected"), "False");
}

TEST(BroadcastFlow, WithoutARadioAQsoIsToldOnItsBandsLowerEdge) {
    BroadcastListener listener;
    Scenario sc;
    StationSettings settings;
    settings.broadcast = {listener.Address()};
    sc.lg->station = StationLink(nullptr, nullptr, settings);
    sc.StartUp();
    sc.con.Extended(AltB).Extended(AltB);
    LogByKeys(sc, "Q2AA", "12");
    sc.Run();
    const std::vector<DatagramFields> all = ParsedByPython(listener.Heard(), TALVEN_SOURCE_DIR);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].at("root"), "contactinfo");
    EXPECT_EQ(all[0].at("band"), "7");
    EXPECT_EQ(all[0].at("rxfreq"), "700000");
    EXPECT_FALSE(sc.FileExists("Q1ABC.frq"));
}

TEST(BroadcastFlow, AnAddressThatTakesNothingNeverHoldsTheLoggingUpNorChangesTheLog) {
    // Nothing listens on one; the other never reads, with the least room the system gives.
    BroadcastListener deaf;
    deaf.ShrinkBuffer();
    const int unused = FreeLoopbackPort(SOCK_DGRAM);
    Scenario plain;
    Scenario told;
    StationSettings settings;
    settings.broadcast = {deaf.Address(), ParseNetAddress("127.0.0.1:" + std::to_string(unused)).address};
    told.lg->station = StationLink(nullptr, nullptr, settings);
    for (Scenario* sc : {&plain, &told}) {
        sc->StartUp();
        for (int i = 0; i < 60; ++i) LogByKeys(*sc, "Q" + std::to_string(2000 + i) + "X", "12");
        sc->con.Extended(AltY).Extended(AltX).Type("Y");
        sc->Run();
        ASSERT_EQ(sc->ExitCode(), 0);
    }
    for (const char* file : {"Q1ABC.all", "Q1ABC.sum", "Q1ABC.cbr", "Q1ABC.adi", "Talven.ini"})
        EXPECT_EQ(told.ReadFile(file), plain.ReadFile(file)) << file;
    EXPECT_LT(deaf.Heard().size(), 61u);
}

}  // namespace
}  // namespace talven::testing
