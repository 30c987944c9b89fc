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
    session.LineOpened(0);
    session.Written(session.ToWrite().size());
    session.Take("\x17", 10);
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
    session.Send("CQ", 0);
    session.LineOpened(0);
    EXPECT_EQ(Drain(session), std::string("\x13\x13\x13\x00\x02", 5)) << "no text before the version";
    EXPECT_FALSE(session.Open());
    EXPECT_EQ(session.OpenDeadlineMs(), WinkeyerSession::kOpenAnswerMs);
    session.Take(std::string("\xC0\x00 Q", 4), 5);  // a status, a NUL and stale echo are no version
    EXPECT_FALSE(session.Open());
    session.Take("\x1F", 10);
    EXPECT_EQ(session.Version(), 31);
    EXPECT_EQ(session.OpenDeadlineMs(), WinkeyerSession::kNoDeadline);
    // Serial echo, the knob's range from 10 wpm over 40, the speed.
    EXPECT_EQ(Drain(session), std::string("\x0E\x04\x05\x0A\x28\x00\x02\x1E", 8));
    EXPECT_EQ(session.CloseRequest(), std::string("\x00\x03", 2));
    // A command the line took only part of is finished before the close; held text is not.
    session.Send("CQ", 20);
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
            session.LineOpened(open * 10'000);
            Drain(session);
            session.Take("\x17", open * 10'000 + 5);
            EXPECT_EQ(Drain(session), speed + c.bytes) << c.what << ", open " << open;
            session.LineLost(open * 10'000 + 100);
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
        session.Send("AB", 100);
        session.Take(std::string(1, c.byte), 200);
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
        session.LineOpened(0);
        if (round == 2) session.Take("\x17", 1);
        session.Send("CQ TEST", 2);
        session.Take(all, 3);
        session.Take(all + all, 4);
        session.TakeBack();
        session.Abort(5);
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
    session.Send(text, 100);
    EXPECT_EQ(Drain(session).size(), WinkeyerSession::kMostUnkeyed) << "no more than the buffer takes";
    EXPECT_EQ(Drain(session), "") << "nothing more until some is keyed";
    session.Take(std::string(1, kBusy) + "EEEE", 200);
    EXPECT_EQ(Drain(session), "EEEE") << "as much as was keyed";
    session.Take(std::string(1, kBusyXoff) + "EE", 300);
    EXPECT_EQ(Drain(session), "") << "XOFF holds it";
    session.Take(std::string(1, kBusy), 400);
    EXPECT_EQ(Drain(session), "EE");
    EXPECT_TRUE(session.Sending());
}

// Busy falling ends the sending only once the keyer was busy with this text and nothing
// is held: the fall left over from a cleared message, or a buffer run dry, is no end.
TEST(WinkeyerSession, BusyFallingEndsTheSendingOnlyWhenAllHasGoneOut) {
    WinkeyerSession session = Opened();
    session.Send("CQ", 100);
    Drain(session);
    session.Take(std::string{kBusy}, 110);
    session.Abort(120);
    EXPECT_EQ(session.TakeReport()->kind, KeyerReport::Kind::Aborted);
    EXPECT_EQ(Drain(session), "\x0A");
    session.Send("TU", 130);
    Drain(session);
    session.Take(std::string{kIdle}, 140);  // the cleared CQ's end
    EXPECT_TRUE(session.Sending());
    EXPECT_FALSE(session.TakeReport());
    session.Take(std::string{kBusy} + "TU" + kIdle, 900);
    EXPECT_FALSE(session.Sending());
    EXPECT_EQ(session.TakeReport(), (KeyerReport{KeyerReport::Kind::Sent, 900}));

    session.Send(std::string(100, 'E'), 1000);
    Drain(session);
    session.Take(std::string{kBusy} + kIdle, 2000);  // run dry, with text held
    EXPECT_TRUE(session.Sending());
    EXPECT_EQ(Drain(session).size(), 100 - WinkeyerSession::kMostUnkeyed) << "the rest goes";
}

// The paddle breaks in: what is queued is cleared, and it is reported even in a pause.
TEST(WinkeyerSession, BreakInClearsWhatIsQueuedAndIsReported) {
    WinkeyerSession session = Opened();
    session.Send(std::string(100, 'E'), 100);
    Drain(session);
    session.Take(std::string{kBusy, kBreakIn}, 200);
    EXPECT_FALSE(session.Sending());
    EXPECT_EQ(session.TakeReport()->kind, KeyerReport::Kind::BrokenIn);
    EXPECT_EQ(Drain(session), "\x0A");
    session.Take(std::string{kIdle, kBreakIn}, 300);
    EXPECT_EQ(session.TakeReport()->kind, KeyerReport::Kind::BrokenIn);
    EXPECT_EQ(Drain(session), "") << "nothing to clear";
}

// Backspace takes back a sign still held, else one in the keyer's buffer, never one keyed.
TEST(WinkeyerSession, BackspaceTakesBackOnlyWhatIsNotKeyed) {
    WinkeyerSession session = Opened();
    session.SendTyped('A', 100);
    session.SendTyped('B', 100);
    EXPECT_EQ(Drain(session), "AB");
    session.Take(std::string{kBusy} + "A", 200);
    EXPECT_TRUE(session.TakeBack());
    EXPECT_EQ(Drain(session), "\x08");
    EXPECT_EQ(session.TextBeingSent(), "A");
    EXPECT_FALSE(session.TakeBack()) << "A has been keyed";
    session.Take(std::string{kBusyXoff}, 300);
    session.SendTyped('C', 300);
    EXPECT_TRUE(session.TakeBack()) << "C was still held";
    session.Take(std::string{kBusy}, 400);
    EXPECT_EQ(Drain(session), "");
}

// Silence past the text's length at the speed is given up as lost; a line gone loses it.
TEST(WinkeyerSession, AnEndOverdueOrALineLostIsReportedAsLost) {
    WinkeyerSession session = Opened();
    session.Send("E", 1000);
    const long long due = session.EndDeadlineMs();
    EXPECT_GT(due, 1000);
    EXPECT_LT(due, 3000);
    session.GiveUp(due);
    EXPECT_EQ(session.TakeReport(), (KeyerReport{KeyerReport::Kind::Lost, due}));
    session.Send("E", 4000);
    session.LineLost(4100);
    EXPECT_EQ(session.TakeReport(), (KeyerReport{KeyerReport::Kind::Lost, 4100}));
    EXPECT_FALSE(session.Open());
    EXPECT_EQ(session.ToWrite(), "");
}

// After each echo the end is due by what is left to key counted from the start of the sign
// echoed, plus the second's slack: a keyer that echoes a sign as it starts it is not
// overdue while it keys the last one, and one that echoes at the end has a sign to spare.
TEST(WinkeyerSession, AfterAnEchoTheEndIsDueByTheLengthOfTheSignEchoedAndWhatFollows) {
    WinkeyerSession session(10, false);
    session.LineOpened(0);
    Drain(session);
    session.Take("\x17", 10);
    Drain(session);
    session.Send("E0", 100);
    EXPECT_EQ(Drain(session), "E0");
    session.Take(std::string{kBusy}, 110);
    session.Take("E", 120);
    EXPECT_EQ(session.EndDeadlineMs(), 120 + MorseDurationMs("E0", 10) + 1000);
    session.Take("0", 500);  // a "0" keys for 2.28 s at 10 wpm
    EXPECT_EQ(session.EndDeadlineMs(), 500 + 2280 + 1000);
    session.Take(std::string{kIdle}, 500 + 2640);
    EXPECT_EQ(session.TakeReport(), (KeyerReport{KeyerReport::Kind::Sent, 500 + 2640}));
}

}  // namespace
}  // namespace talven
