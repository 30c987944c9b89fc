// The whole logger keying through a WinKeyer: the fake keyer on a pseudo-terminal pair,
// on the headless console's virtual clock, through a QSO, CQ repeated, Esc, the knob, the
// paddle, a long typed text, a keyer unplugged and back, and the host close at the end.
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"
#include "scenario/harness.h"
#include "scenario/operator_keys.h"
#include "screen/station_line.h"
#include "station/station_link.h"
#include "support/fake_winkeyer.h"
#include "support/temp_folder.h"

namespace talven::testing {
namespace {

using support::FakeWinkeyer;

// Virtual time: long limits cost nothing.
constexpr int kKeyingMs = 60000;
constexpr std::string_view kCq = "CQ TEST Q1ABC Q1ABC TEST";
constexpr std::string_view kHostClose("\x00\x03", 2);
// F4 sends the own call.
constexpr std::uint8_t F4 = F1 + 3;

// The fake served by every wait of the headless console, on its clock.
class WinkeyerPeer final : public VirtualPeer {
public:
    explicit WinkeyerPeer(FakeWinkeyer& keyer) : keyer_(keyer) {}
    void Serve(Moment now) override { keyer_.Serve(MsOf(now)); }
    Moment NextDeadline() const override { return MomentAtMs(keyer_.NextDeadlineMs()); }

private:
    FakeWinkeyer& keyer_;
};

struct WinkeyerFlow : ::testing::Test {
    WinkeyerFlow() { Configure(false); }
    void Configure(bool followKnob) {
        StationSettings settings;
        settings.winkeyer = wk.Path();
        settings.enterSends = true;
        settings.followKnob = followKnob;
        sc.lg->station = StationLink(settings);
    }
    std::string StationLine() const { return sc.Row(StationRow); }
    bool StationLineSays(std::string_view text) const { return StationLine().find(text) != std::string::npos; }
    MorseKeyer& keyer() { return *sc.lg->station.keyer(); }
    // Started, with the keyer opened and set up.
    HeadlessConsole& StartOpened() {
        sc.StartUp();
        sc.con.AddPeer(peer);
        return sc.con.IdleUntil([&] { return wk.HostOpen() && StationLineSays("WK2.3"); }, kKeyingMs);
    }
    HeadlessConsole& UntilKeyed(std::string_view text, int limitMs = kKeyingMs) {
        return sc.con.IdleUntil(
            [this, text = std::string(text)] { return wk.Keyed().ends_with(text) && !keyer().Sending(); }, limitMs);
    }

    Scenario sc;
    // The keyer's device stands on the disk; the contest's files are in memory.
    support::TempFolder devices{"talven-winkeyer"};
    FakeWinkeyer wk{devices.File("ttyWK")};
    WinkeyerPeer peer{wk};
};

// Three Enters make a run QSO: the CQ, the call with the number, the TU, each keyed as
// text after the keyer was opened, set to the speed and told to echo.
TEST_F(WinkeyerFlow, ARunQsoTakesEnterAloneAndEachMessageIsKeyed) {
    StartOpened().Key(EnterCode);
    UntilKeyed(kCq).Type("DL1XYZ").Key(EnterCode);
    UntilKeyed("DL1XYZ 0001").Type("0102").Key(EnterCode);
    UntilKeyed("TU Q1ABC");
    sc.Run();
    EXPECT_EQ(wk.Keyed(), std::string(kCq) + "DL1XYZ 0001" + "TU Q1ABC");
    EXPECT_EQ(sc.st().contest.QsoCount, 1);
    EXPECT_EQ(QsoLines(sc.ReadFile("Q1ABC.all")).at(0).substr(LogCallAt, 9), Call9("DL1XYZ"));
    EXPECT_EQ(wk.Wpm(), 28) << "the start speed was set";
    const std::string& host = wk.FromHost();
    EXPECT_EQ(host.substr(0, 5), std::string("\x13\x13\x13\x00\x02", 5)) << "in step, then the host open";
    EXPECT_NE(host.find("\x0e\x04"), std::string::npos) << "serial echo asked for";
    EXPECT_EQ(wk.Overflowed(), 0U);
    // No PTT time, weighting or sidetone given: the keyer keeps its own.
    EXPECT_EQ(std::vector<int>({wk.PttLead(), wk.PttTail(), wk.Weight(), wk.SidetoneByte()}),
              std::vector<int>({-1, -1, -1, -1}));
}

// The PTT times, the weighting and the sidetone the settings give are set at the open,
// before any text, and set again when the keyer is plugged back and has come up with its
// own.
TEST_F(WinkeyerFlow, ThePttTimesWeightAndSidetoneAreSetAtEachOpen) {
    StationSettings settings;
    settings.winkeyer = wk.Path();
    settings.winkeyerSetUp.pttLeadMs = 40;
    settings.winkeyerSetUp.pttTailMs = 120;
    settings.winkeyerSetUp.weight = 60;
    settings.winkeyerSetUp.sidetoneHz = 500;
    sc.lg->station = StationLink(settings);
    const std::vector<int> set{4, 12, 60, 8};
    const auto setUp = [&] { return std::vector<int>({wk.PttLead(), wk.PttTail(), wk.Weight(), wk.SidetoneByte()}); };
    StartOpened().Idle(100).Do([&] {
        EXPECT_EQ(setUp(), set);
        wk.Unplug();
    });
    sc.con.Idle(100).Do([&] {
        wk.Plug();
        EXPECT_EQ(setUp(), std::vector<int>({-1, -1, -1, -1})) << "come up with its own";
    });
    sc.con.IdleUntil([&] { return wk.Opens() == 2 && StationLineSays("WK2.3"); }, kKeyingMs).Extended(F4);
    UntilKeyed("Q1ABC");
    sc.Run();
    EXPECT_EQ(setUp(), set);
    const std::string& host = wk.FromHost();
    const std::string commands("\x04\x04\x0C\x03\x3C\x01\x08", 7);
    const std::size_t second = host.rfind(commands);
    ASSERT_NE(second, std::string::npos);
    EXPECT_NE(host.rfind(commands, second - 1), std::string::npos) << "at the first open too";
    EXPECT_LT(second, host.rfind("Q1ABC")) << "before the text";
}

// The pause between repeated CQs runs from the moment the keyer's busy bit falls.
TEST_F(WinkeyerFlow, CqRepeatedPausesFromTheEndOfSendingTheKeyerReports) {
    long long firstEndMs = 0;
    StartOpened().Extended(F9);
    UntilKeyed(kCq).Do([&] { firstEndMs = wk.IdleSinceMs(); });
    sc.con.IdleUntil([&] { return wk.TextCameAtMs().size() > kCq.size(); }, kKeyingMs);
    sc.Run();
    ASSERT_GT(wk.TextCameAtMs().size(), kCq.size());
    const long long pauseMs = wk.TextCameAtMs()[kCq.size()] - firstEndMs;
    EXPECT_GE(pauseMs, 2000);
    EXPECT_LE(pauseMs, 2010);
}

// A keyer that echoes each sign as it starts keying it, at 10 wpm, a CQ ending in a long
// sign (a "0" keys for 2.3 s): the end of sending is due by that sign's length after its
// echo, so CQ repeated goes on cycle after cycle, and nothing is reported overdue.
TEST_F(WinkeyerFlow, AKeyerEchoingEachSignAsItStartsKeepsCqRepeatedGoing) {
    StationSettings settings;
    settings.winkeyer = wk.Path();
    settings.wpm = 10;
    settings.messages[0] = "TEST 0";
    sc.lg->station = StationLink(settings);
    wk.EchoEachSignAtItsStart();
    const auto cqsKeyed = [&] {
        std::size_t n = 0;
        for (std::size_t at = wk.Keyed().find("TEST 0"); at != std::string::npos;
             at = wk.Keyed().find("TEST 0", at + 1))
            ++n;
        return n;
    };
    StartOpened().Extended(F9);
    sc.con.IdleUntil([&] { return cqsKeyed() == 3; }, 3 * kKeyingMs).Idle(500);
    sc.Run();
    EXPECT_EQ(cqsKeyed(), 3u) << wk.Keyed();
    EXPECT_TRUE(StationLineSays("auto CQ")) << StationLine();
    EXPECT_FALSE(StationLineSays("did not report")) << StationLine();
    EXPECT_EQ(wk.Wpm(), 10);
}

// Esc while a CQ goes out clears the keyer's buffer; the next message goes out whole and
// nothing of the cleared one shows as keyed with it.
TEST_F(WinkeyerFlow, EscClearsTheBufferAndTheNextMessageGoesOutAlone) {
    std::size_t keyedAtEsc = 0;
    StartOpened().Extended(F1).Idle(800).Key(EscCode).Do([&] { keyedAtEsc = wk.Keyed().size(); });
    sc.con.Idle(3000).Do([&] {
        EXPECT_FALSE(keyer().Sending());
        EXPECT_FALSE(wk.Busy());
        EXPECT_EQ(wk.Keyed().size(), keyedAtEsc) << "nothing keyed after the clear";
    });
    sc.con.Extended(F4);
    UntilKeyed("Q1ABC");
    sc.Run();
    EXPECT_GT(keyedAtEsc, 0U);
    EXPECT_LT(keyedAtEsc, kCq.size());
    EXPECT_NE(wk.FromHost().find('\x0a'), std::string::npos);
    EXPECT_EQ(wk.Keyed().substr(keyedAtEsc), "Q1ABC");
}

// With wpm = pot the knob's bytes set the speed shown and the keyer's; without it they
// change nothing.
TEST_F(WinkeyerFlow, TheKnobMovesTheSpeedOnlyWhenTheSpeedFollowsIt) {
    for (const bool follow : {true, false}) {
        SCOPED_TRACE(follow ? "wpm = pot" : "wpm = 28");
        Scenario run;
        FakeWinkeyer keyer(devices.File("ttyKnob"));
        WinkeyerPeer knobPeer(keyer);
        StationSettings settings;
        settings.winkeyer = keyer.Path();
        settings.followKnob = follow;
        run.lg->station = StationLink(settings);
        run.StartUp();
        run.con.AddPeer(knobPeer);
        run.con.IdleUntil([&] { return keyer.HostOpen(); }, kKeyingMs).Idle(100);
        run.con.Do([&] { keyer.TurnKnob(22); }).Idle(500);
        run.Run();
        const int wanted = follow ? 32 : 28;
        EXPECT_NE(run.Row(StationRow).find("CW " + std::to_string(wanted) + " wpm"), std::string::npos)
            << run.Row(StationRow);
        EXPECT_EQ(keyer.Wpm(), wanted);
    }
}

// What the keyer echoes as keyed shows as gone out (DarkGray) on the station line, the
// rest of the message as still to go (LightGray).
TEST_F(WinkeyerFlow, TheStationLineShowsWhatTheKeyerEchoedAsGoneOut) {
    constexpr std::string_view kOwnCall = "Q1ABC";
    std::size_t keyed = 0;
    int goneOut = 0, toGo = 0;
    StartOpened().Extended(F4).Idle(900).Do([&] {
        keyed = wk.Keyed().size();
        const std::size_t from = StationLine().find(kOwnCall);
        ASSERT_NE(from, std::string::npos) << StationLine();
        for (std::size_t i = 0; i < kOwnCall.size(); ++i) {
            const int colour = sc.TextColourAt(static_cast<int>(from + i + 1), StationRow);
            goneOut += colour == DarkGray ? 1 : 0;
            toGo += colour == LightGray ? 1 : 0;
        }
    });
    sc.Run();
    EXPECT_GT(keyed, 0U);
    EXPECT_LT(keyed, kOwnCall.size());
    EXPECT_EQ(static_cast<std::size_t>(goneOut), keyed);
    EXPECT_EQ(static_cast<std::size_t>(goneOut + toGo), kOwnCall.size());
}

// The operator on the paddle while CQ is repeated: the repeat ends, the buffer is
// cleared, and no CQ follows the paddle's release.
TEST_F(WinkeyerFlow, BreakInOnThePaddleStopsCqRepeated) {
    std::size_t keyedAtBreak = 0;
    StartOpened().Extended(F9).Idle(1000).Do([&] {
        EXPECT_TRUE(StationLineSays("auto CQ")) << StationLine();
        wk.PressPaddle();
    });
    sc.con.Idle(300).Do([&] {
        wk.ReleasePaddle();
        keyedAtBreak = wk.Keyed().size();
    });
    sc.con.Idle(10000);
    sc.Run();
    EXPECT_FALSE(StationLineSays("auto CQ")) << StationLine();
    EXPECT_EQ(wk.Keyed().size(), keyedAtBreak) << wk.Keyed();
    EXPECT_LT(keyedAtBreak, kCq.size());
    EXPECT_FALSE(keyer().Sending());
}

// Typed CW poured in faster than it is keyed: the buffer never holds more than it can,
// every character goes out in order, and Backspace takes back one not yet keyed.
TEST_F(WinkeyerFlow, ALongTypedTextNeverOverflowsTheBufferAndBackspaceTakesBackTheLast) {
    std::string typed;
    while (typed.size() < 300) typed += "CQ TEST DL1XYZ 599 ";
    typed.resize(300);
    StartOpened().Extended(AltK).Type(typed).Type("QX").Key(BackspaceCode).Key(EnterCode);
    // Some two minutes of keying at 28 wpm.
    UntilKeyed(typed + "Q", 5 * kKeyingMs);
    sc.Run();
    EXPECT_EQ(wk.Keyed(), typed + "Q");
    EXPECT_EQ(wk.Overflowed(), 0U);
    EXPECT_LE(wk.MostBuffered(), FakeWinkeyer::kBufferSize);
}

// Backspace while the signs wait in the keyer's own buffer goes to the keyer.
TEST_F(WinkeyerFlow, BackspaceTakesBackTheLastSignFromTheKeyersBuffer) {
    StartOpened().Extended(AltK).Type("ABCDE").Key(BackspaceCode).Key(EnterCode);
    UntilKeyed("ABCD").Idle(2000);
    sc.Run();
    EXPECT_EQ(wk.Keyed(), "ABCD");
    EXPECT_NE(wk.FromHost().find("ABCDE\x08"), std::string::npos);
}

// Pulled out mid-message: shown at once, logging goes on, and once back it is opened and
// set up again and the next message goes out.
TEST_F(WinkeyerFlow, AKeyerUnpluggedMidMessageIsShownAndTheNextMessageGoesOutOnceBack) {
    long long pluggedMs = 0, openedMs = 0;
    StartOpened().Extended(F1).Idle(1000).Do([&] { wk.Unplug(); }).Idle(100);
    sc.con.Do([&] {
        EXPECT_TRUE(StationLineSays("WinKeyer unplugged")) << StationLine();
        EXPECT_FALSE(keyer().Sending());
    });
    LogByKeys(sc, "DL1XYZ", "0102");
    sc.con.Idle(5000).Do([&] {
        EXPECT_EQ(sc.st().contest.QsoCount, 1);
        EXPECT_TRUE(StationLineSays("CW 28 wpm WinKeyer not plugged in")) << StationLine();
        wk.Plug();
        pluggedMs = MsOf(sc.con.MonotonicNow());
    });
    sc.con.IdleUntil([&] { return wk.HostOpen() && StationLineSays("WK2.3"); }, kKeyingMs).Do([&] {
        openedMs = MsOf(sc.con.MonotonicNow());
    });
    sc.con.Extended(F4);
    UntilKeyed("Q1ABC");
    sc.Run();
    EXPECT_TRUE(wk.Keyed().ends_with("Q1ABC")) << wk.Keyed();
    EXPECT_EQ(wk.Opens(), 2);
    EXPECT_EQ(wk.Wpm(), 28) << "set up again";
    EXPECT_LE(openedMs - pluggedMs, 2000) << "tried again every two seconds";
}

// The host close is the last thing written when the program ends, with text still held.
TEST_F(WinkeyerFlow, TheHostCloseIsTheLastThingWrittenAtQuit) {
    StartOpened().Extended(AltK).Type(std::string(200, 'E')).Key(EnterCode).Extended(AltX).Type("Y");
    sc.Run();
    EXPECT_TRUE(sc.Ended());
    sc.lg.reset();
    wk.Serve(MsOf(sc.con.MonotonicNow()));
    EXPECT_TRUE(wk.FromHost().ends_with(kHostClose)) << ::testing::PrintToString(wk.FromHost());
    EXPECT_EQ(wk.Closes(), 1);
    EXPECT_FALSE(wk.HostOpen());
}

}  // namespace
}  // namespace talven::testing
