// The WinKeyer's protocol without a line: the open and the set-up, every byte from the
// keyer told by its top bits, text held while the buffer is full, the end of sending from
// the busy bit, break-in, the clear and the backspace.
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "station/morse_timing.h"
#include "station/winkeyer_session.h"

namespace talven {
namespace {

constexpr char kBusy = '\xC4';
constexpr char kIdle = '\xC0';
constexpr char kBusyXoff = '\xC5';
constexpr char kBreakIn = '\xC6';

// A session opened on a WinKeyer 2.3, its set-up written.
WinkeyerSession Opened(bool followKnob = false) {
    WinkeyerSession session(28, followKnob);
    session.LineOpened(MomentAtMs(0));
    session.Written(session.ToWrite().size());
    session.Take("\x17", MomentAtMs(10));
    session.Written(session.ToWrite().size());
    return session;
}

// Writes all that may go, and gives it.
std::string Drain(WinkeyerSession& session) {
    const std::string bytes = session.ToWrite();
    session.Written(bytes.size());
    return bytes;
}

TEST(WinkeyerSession, TheOpenBringsTheKeyerInStepAndTheVersionSetsItUp) {
    WinkeyerSession session(30, false);
    session.Send("CQ", MomentAtMs(0));
    session.LineOpened(MomentAtMs(0));
    EXPECT_EQ(Drain(session), std::string("\x13\x13\x13\x00\x02", 5)) << "no text before the version";
    EXPECT_FALSE(session.Open());
    EXPECT_EQ(session.OpenDeadline(), MomentAtMs(0) + WinkeyerSession::kOpenAnswer);
    session.Take(std::string("\xC0\x00 Q", 4), MomentAtMs(5));  // a status, a NUL and stale echo are no version
    EXPECT_FALSE(session.Open());
    session.Take("\x1F", MomentAtMs(10));
    EXPECT_EQ(session.Version(), 31);
    EXPECT_EQ(session.OpenDeadline(), WinkeyerSession::kNoDeadline);
    // Serial echo, the knob's range from 10 wpm over 40, the speed.
    EXPECT_EQ(Drain(session), std::string("\x0E\x04\x05\x0A\x28\x00\x02\x1E", 8));
    EXPECT_EQ(session.CloseRequest(), std::string("\x00\x03", 2));
    // A command the line took only part of is finished before the close; held text is not.
    session.Send("CQ", MomentAtMs(20));
    session.SetSpeed(32);
    session.Written(1);
    EXPECT_EQ(session.CloseRequest(), std::string("\x20\x00\x03", 3));
}

// The PTT times, the weighting and the sidetone the settings give follow the speed at
// every open, each as the keyer's own command; what is not given is never written.
TEST(WinkeyerSession, TheSetUpGivenFollowsTheSpeedAtEveryOpen) {
    const auto setUp = [](std::optional<int> lead, std::optional<int> tail, std::optional<int> weight,
                          std::optional<int> sidetone) {
        WinkeyerSetUp s;
        s.pttLeadMs = lead;
        s.pttTailMs = tail;
        s.weight = weight;
        s.sidetoneHz = sidetone;
        return s;
    };
    const struct {
        const char* what;
        WinkeyerSetUp setUp;
        std::string bytes;
    } cases[] = {
        {"nothing given", {}, ""},
        {"no PTT lead or tail", setUp(0, 0, {}, {}), std::string("\x04\x00\x00", 3)},
        {"lead 50 ms, tail 2.5 s", setUp(50, 2500, {}, {}), "\x04\x05\xFA"},
        {"the lightest weight", setUp({}, {}, 10, {}), "\x03\x0A"},
        {"the heaviest weight", setUp({}, {}, 90, {}), "\x03\x5A"},
        {"the lowest sidetone", setUp({}, {}, {}, 400), "\x01\x0A"},
        {"the highest sidetone", setUp({}, {}, {}, 4000), "\x01\x01"},
        {"571 Hz", setUp({}, {}, {}, 571), "\x01\x07"},
        {"the sidetone off: the paddle's alone, at 800 Hz", setUp({}, {}, {}, WinkeyerSetUp::kSidetoneOff), "\x01\x85"},
        {"all of them", setUp(20, 30, 55, 800), "\x04\x02\x03\x03\x37\x01\x05"},
    };
    const std::string speed("\x0E\x04\x05\x0A\x28\x00\x02\x1E", 8);
    for (const auto& c : cases) {
        WinkeyerSession session(30, false, c.setUp);
        for (int open = 1; open <= 2; ++open) {
            session.LineOpened(MomentAtMs(open * 10'000));
            Drain(session);
            session.Take("\x17", MomentAtMs(open * 10'000 + 5));
            EXPECT_EQ(Drain(session), speed + c.bytes) << c.what << ", open " << open;
            session.LineLost(MomentAtMs(open * 10'000 + 100));
        }
    }
}

// Each byte's top bits say what it is: status, the knob, or the echo of a keyed sign.
TEST(WinkeyerSession, EveryByteFromTheKeyerIsToldByItsTopBits) {
    const struct {
        char byte;
        bool busy, xoff;
        int wpm;             // with the knob followed
        std::size_t echoed;  // of "AB" being sent
    } cases[] = {
        {kBusy, true, false, 28, 0},   {kBusyXoff, true, true, 28, 0}, {'\xC1', false, true, 28, 0},
        {'A', false, false, 28, 1},    {'a', false, false, 28, 1},     {'B', false, false, 28, 0},
        {'\x80', false, false, 10, 0}, {'\x96', false, false, 32, 0},  {'\xBF', false, false, 50, 0},
        {'\xDF', true, true, 28, 0},   {'\x7F', false, false, 28, 0},  {'\xE5', false, false, 28, 0},
    };
    for (const auto& c : cases) {
        WinkeyerSession session = Opened(true);
        session.Send("AB", MomentAtMs(100));
        session.Take(std::string(1, c.byte), MomentAtMs(200));
        EXPECT_EQ(session.Busy(), c.busy) << int(static_cast<unsigned char>(c.byte));
        EXPECT_EQ(session.Xoff(), c.xoff) << int(static_cast<unsigned char>(c.byte));
        EXPECT_EQ(session.SpeedWpm(), c.wpm) << int(static_cast<unsigned char>(c.byte));
        EXPECT_EQ(session.SentCount(), c.echoed) << int(static_cast<unsigned char>(c.byte));
    }
}

// Whatever arrives, in whatever state, the session takes it without harm.
TEST(WinkeyerSession, AnyBytesInAnyStateAreTakenWithoutHarm) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    for (int round = 0; round < 3; ++round) {
        WinkeyerSession session(28, round == 1);
        session.LineOpened(MomentAtMs(0));
        if (round == 2) session.Take("\x17", MomentAtMs(1));
        session.Send("CQ TEST", MomentAtMs(2));
        session.Take(all, MomentAtMs(3));
        session.Take(all + all, MomentAtMs(4));
        session.TakeBack();
        session.Abort(MomentAtMs(5));
        Drain(session);
        EXPECT_GE(session.SpeedWpm(), MorseKeyer::kMinSpeedWpm);
        EXPECT_LE(session.SpeedWpm(), MorseKeyer::kMaxSpeedWpm);
    }
}

// Text goes out while the keyer takes it: never while XOFF is up, and never more unkeyed
// at once than the buffer holds below its two-thirds mark.
TEST(WinkeyerSession, TextIsHeldWhileXoffIsUpAndNeverOverfillsTheBuffer) {
    WinkeyerSession session = Opened();
    const std::string text(200, 'E');
    session.Send(text, MomentAtMs(100));
    EXPECT_EQ(Drain(session).size(), WinkeyerSession::kMostUnkeyed) << "no more than the buffer takes";
    EXPECT_EQ(Drain(session), "") << "nothing more until some is keyed";
    session.Take(std::string(1, kBusy) + "EEEE", MomentAtMs(200));
    EXPECT_EQ(Drain(session), "EEEE") << "as much as was keyed";
    session.Take(std::string(1, kBusyXoff) + "EE", MomentAtMs(300));
    EXPECT_EQ(Drain(session), "") << "XOFF holds it";
    session.Take(std::string(1, kBusy), MomentAtMs(400));
    EXPECT_EQ(Drain(session), "EE");
    EXPECT_TRUE(session.Sending());
}

// Busy falling ends the sending only once the keyer was busy with this text and nothing
// is held: the fall left over from a cleared message, or a buffer run dry, is no end.
TEST(WinkeyerSession, BusyFallingEndsTheSendingOnlyWhenAllHasGoneOut) {
    WinkeyerSession session = Opened();
    session.Send("CQ", MomentAtMs(100));
    Drain(session);
    session.Take(std::string{kBusy}, MomentAtMs(110));
    session.Abort(MomentAtMs(120));
    EXPECT_EQ(session.TakeReport()->kind, KeyerReport::Kind::Aborted);
    EXPECT_EQ(Drain(session), "\x0A");
    session.Send("TU", MomentAtMs(130));
    Drain(session);
    session.Take(std::string{kIdle}, MomentAtMs(140));  // the cleared CQ's end
    EXPECT_TRUE(session.Sending());
    EXPECT_FALSE(session.TakeReport());
    session.Take(std::string{kBusy} + "TU" + kIdle, MomentAtMs(900));
    EXPECT_FALSE(session.Sending());
    EXPECT_EQ(session.TakeReport(), (KeyerReport{KeyerReport::Kind::Sent, MomentAtMs(900)}));

    session.Send(std::string(100, 'E'), MomentAtMs(1000));
    Drain(session);
    session.Take(std::string{kBusy} + kIdle, MomentAtMs(2000));  // run dry, with text held
    EXPECT_TRUE(session.Sending());
    EXPECT_EQ(Drain(session).size(), 100 - WinkeyerSession::kMostUnkeyed) << "the rest goes";
}

// The paddle breaks in: what is queued is cleared, and it is reported even in a pause.
TEST(WinkeyerSession, BreakInClearsWhatIsQueuedAndIsReported) {
    WinkeyerSession session = Opened();
    session.Send(std::string(100, 'E'), MomentAtMs(100));
    Drain(session);
    session.Take(std::string{kBusy, kBreakIn}, MomentAtMs(200));
    EXPECT_FALSE(session.Sending());
    EXPECT_EQ(session.TakeReport()->kind, KeyerReport::Kind::BrokenIn);
    EXPECT_EQ(Drain(session), "\x0A");
    session.Take(std::string{kIdle, kBreakIn}, MomentAtMs(300));
    EXPECT_EQ(session.TakeReport()->kind, KeyerReport::Kind::BrokenIn);
    EXPECT_EQ(Drain(session), "") << "nothing to clear";
}

// Backspace takes back a sign still held, else one in the keyer's buffer, never one keyed.
TEST(WinkeyerSession, BackspaceTakesBackOnlyWhatIsNotKeyed) {
    WinkeyerSession session = Opened();
    session.SendTyped('A', MomentAtMs(100));
    session.SendTyped('B', MomentAtMs(100));
    EXPECT_EQ(Drain(session), "AB");
    session.Take(std::string{kBusy} + "A", MomentAtMs(200));
    EXPECT_TRUE(session.TakeBack());
    EXPECT_EQ(Drain(session), "\x08");
    EXPECT_EQ(session.TextBeingSent(), "A");
    EXPECT_FALSE(session.TakeBack()) << "A has been keyed";
    session.Take(std::string{kBusyXoff}, MomentAtMs(300));
    session.SendTyped('C', MomentAtMs(300));
    EXPECT_TRUE(session.TakeBack()) << "C was still held";
    session.Take(std::string{kBusy}, MomentAtMs(400));
    EXPECT_EQ(Drain(session), "");
}

// Silence past the text's length at the speed is given up as lost; a line gone loses it.
TEST(WinkeyerSession, AnEndOverdueOrALineLostIsReportedAsLost) {
    WinkeyerSession session = Opened();
    session.Send("E", MomentAtMs(1000));
    const Moment due = session.EndDeadline();
    EXPECT_GT(due, MomentAtMs(1000));
    EXPECT_LT(due, MomentAtMs(3000));
    session.GiveUp(due);
    EXPECT_EQ(session.TakeReport(), (KeyerReport{KeyerReport::Kind::Lost, due}));
    session.Send("E", MomentAtMs(4000));
    session.LineLost(MomentAtMs(4100));
    EXPECT_EQ(session.TakeReport(), (KeyerReport{KeyerReport::Kind::Lost, MomentAtMs(4100)}));
    EXPECT_FALSE(session.Open());
    EXPECT_EQ(session.ToWrite(), "");
}

// After each echo the end is due by what is left to key counted from the start of the sign
// echoed, plus the second's slack: a keyer that echoes a sign as it starts it is not
// overdue while it keys the last one, and one that echoes at the end has a sign to spare.
TEST(WinkeyerSession, AfterAnEchoTheEndIsDueByTheLengthOfTheSignEchoedAndWhatFollows) {
    WinkeyerSession session(10, false);
    session.LineOpened(MomentAtMs(0));
    Drain(session);
    session.Take("\x17", MomentAtMs(10));
    Drain(session);
    session.Send("E0", MomentAtMs(100));
    EXPECT_EQ(Drain(session), "E0");
    session.Take(std::string{kBusy}, MomentAtMs(110));
    session.Take("E", MomentAtMs(120));
    EXPECT_EQ(session.EndDeadline(), MomentAtMs(120) + MorseDuration("E0", 10) + 1000ms);
    session.Take("0", MomentAtMs(500));  // a "0" keys for 2.28 s at 10 wpm
    EXPECT_EQ(session.EndDeadline(), MomentAtMs(500 + 2280 + 1000));
    session.Take(std::string{kIdle}, MomentAtMs(500 + 2640));
    EXPECT_EQ(session.TakeReport(), (KeyerReport{KeyerReport::Kind::Sent, MomentAtMs(500 + 2640)}));
}

}  // namespace
}  // namespace talven
