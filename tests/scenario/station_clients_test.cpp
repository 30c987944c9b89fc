// The rig client and the keyer client against the fake rigctld and cwdaemon on socket
// pairs, on a virtual clock: a killed, frozen or silent daemon, and a peer that sends
// without end, in milliseconds of real time.
#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include "scenario/station_fakes.h"
#include "station/keyer_client.h"
#include "station/rig_client.h"

namespace talven::testing {
namespace {

constexpr long long kDummyRigStartHz = 145'000'000;

class RigClientInVirtualTime : public ::testing::Test {
protected:
    RigClientInVirtualTime() : rigctld_(std::make_unique<FakeRigctld>()), rig_(rigctld_->Opener()) {}

    bool FrequencyBecomes(long long hz, Span wait = 3s) {
        return clock_.TurnUntil(
            rig_, *rigctld_, [&] { return rig_.FrequencyHz() == hz; }, wait);
    }
    template <class Done>
    bool TurnUntil(Done done, Span wait = 5s) {
        return clock_.TurnUntil(rig_, *rigctld_, done, wait);
    }
    void Turn() { clock_.Turn(rig_, *rigctld_); }

    std::unique_ptr<FakeRigctld> rigctld_;
    VirtualLoop clock_;
    RigClient rig_;
};

TEST_F(RigClientInVirtualTime, ReportsAKilledRigctldAndReconnectsAfterItsRestart) {
    ASSERT_TRUE(FrequencyBecomes(kDummyRigStartHz)) << rig_.Problem();
    rigctld_->Kill();
    // Requests keep going to the dead connection until it is seen closed; none may raise
    // SIGPIPE, which would end this test program.
    rig_.SetFrequency(3'530'000);
    ASSERT_TRUE(TurnUntil([&] { return !rig_.Connected(); }));
    EXPECT_NE(rig_.Problem(), "");
    EXPECT_EQ(rig_.FrequencyHz(), std::nullopt);
    EXPECT_EQ(rig_.Fd(), -1);

    // A retry while nothing listens is refused and tried again later.
    clock_.Skip(RigClient::kRetryInterval);
    Turn();
    EXPECT_FALSE(rig_.Connected());
    ASSERT_TRUE(TurnUntil([&] { return rig_.Fd() == -1; }));
    EXPECT_FALSE(rig_.Connected());

    rigctld_->Restart();
    clock_.Skip(RigClient::kRetryInterval);
    EXPECT_TRUE(FrequencyBecomes(kDummyRigStartHz, 2 * RigClient::kRetryInterval)) << rig_.Problem();
}

TEST_F(RigClientInVirtualTime, AFrequencyWrittenWithAnExponentIsReadToTheHertz) {
    rigctld_->hzText = "1.403e7";
    ASSERT_TRUE(FrequencyBecomes(14'030'000)) << rig_.Problem();
    rigctld_->hzText = "14030000,5";
    // Not understood: the frequency is not taken, and the last one read is not kept
    // as if it still held.
    const int asked = static_cast<int>(rigctld_->requests.size());
    ASSERT_TRUE(TurnUntil([&] { return static_cast<int>(rigctld_->requests.size()) > asked + 2; }));
    EXPECT_NE(rig_.FrequencyHz(), std::optional<long long>(14'030'000));
}

// A poll asks for the frequency and the mode in one request, which rigctld answers in one
// piece. A rigctld older than the request reads its argument as requests of its own: the
// connection is made afresh at once and polled with the two requests, as is, without a new
// connection, a radio whose backend reports an error to it.
TEST_F(RigClientInVirtualTime, PollsInOneRequestWhereRigctldKnowsItAndWithTwoWhereNot) {
    const struct {
        const char* name;
        bool knowsVfoInfo;
        int report;
        bool inOne;
        int connections;
    } cases[] = {
        {"rigctld 4.1 and later", true, 0, true, 1},
        {"rigctld before get_vfo_info", false, 0, false, 2},
        {"a backend that cannot answer it", true, -11, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeRigctld rigctld;
        RigClient rig(rigctld.Opener());
        VirtualLoop loop;
        auto turnUntil = [&](auto done) { return loop.TurnUntil(rig, rigctld, done); };
        rigctld.knowsVfoInfo = c.knowsVfoInfo;
        rigctld.vfoInfoReport = c.report;
        rigctld.hz = 7'012'000;
        rigctld.mode = "CW";
        ASSERT_TRUE(turnUntil([&] { return rig.FrequencyHz() == 7'012'000 && rig.Mode() == "CW"; })) << rig.Problem();
        // Two polls more, as they go now.
        const std::size_t asked = rigctld.requests.size();
        ASSERT_TRUE(turnUntil([&] { return rigctld.requests.size() >= asked + (c.inOne ? 2 : 4); }));
        const std::vector<std::string> polls(rigctld.requests.begin() + static_cast<std::ptrdiff_t>(asked),
                                             rigctld.requests.end());
        const std::vector<std::string> want =
            c.inOne ? std::vector<std::string>{"+\\get_vfo_info currVFO", "+\\get_vfo_info currVFO"}
                    : std::vector<std::string>{"+f", "+m", "+f", "+m"};
        EXPECT_EQ(polls, want);
        EXPECT_EQ(rig.PollsInOneRequest(), c.inOne);
        EXPECT_EQ(rigctld.Connections(), c.connections);
        EXPECT_TRUE(rig.Connected()) << rig.Problem();
        EXPECT_FALSE(rig.Garbled());
        rigctld.hz = 14'025'000;
        EXPECT_TRUE(turnUntil([&] { return rig.FrequencyHz() == 14'025'000; })) << rig.Problem();
    }
}

// Polls go at each second of the clock, on the wake-up that shows it, and half a second
// after it. A second soon after a poll does not repeat it; a second that does not come
// leaves the poll to its timer a little after it was due.
TEST_F(RigClientInVirtualTime, PollsGoAtTheClocksSecondsAndHalfASecondAfterThem) {
    ASSERT_TRUE(FrequencyBecomes(kDummyRigStartHz)) << rig_.Problem();
    ASSERT_TRUE(TurnUntil([&] { return !rig_.AwaitingAnswer(); }));
    const Moment polled = rig_.NextDeadline() - RigClient::kPollInterval;
    auto at = [&](long long ms) { clock_.Skip(polled + Span(ms) - clock_.Now()); };
    auto answered = [&] { return TurnUntil([&] { return !rig_.AwaitingAnswer(); }, 1ms); };
    const struct {
        long long atMs;
        bool second;  // the second begins then; otherwise the poll's timer is due
        bool polls;
        long long nextMs;  // the next poll's deadline after it
    } steps[] = {
        {100, true, false, 600},    // 100 ms after a poll: the next half a second after it
        {600, false, true, 1150},   // its half-second poll waits for the next second
        {1100, true, true, 1600},   // which sends it, and the next goes half a second on
        {1600, false, true, 2150},  // no second comes...
        {2150, false, true, 2650},  // ...so its timer sends it, and then every interval
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.atMs);
        at(step.atMs);
        const std::size_t asked = rigctld_->requests.size();
        if (step.second) {
            rig_.SecondBegan(clock_.Now());
        } else {
            ASSERT_EQ(rig_.NextDeadline(), clock_.Now());
            rig_.OnTimer(clock_.Now());
        }
        EXPECT_EQ(rig_.AwaitingAnswer(), step.polls);
        ASSERT_TRUE(answered());
        EXPECT_EQ(rigctld_->requests.size(), asked + (step.polls ? 1 : 0));
        EXPECT_EQ(rig_.NextDeadline(), polled + Span(step.nextMs));
    }
}

// A peer that streams what is no answer: read a bounded piece at each wake-up, and
// dropped once it holds more of an unfinished answer than any answer is long.
TEST_F(RigClientInVirtualTime, APeerStreamingWithoutEndIsReadAPieceAtATimeAndDropped) {
    ASSERT_TRUE(FrequencyBecomes(kDummyRigStartHz)) << rig_.Problem();
    ASSERT_TRUE(TurnUntil([&] { return !rig_.AwaitingAnswer(); }));
    rigctld_->Flood(true);
    rigctld_->Serve(clock_.Now());
    int unread = 0;
    ASSERT_EQ(::ioctl(rig_.Fd(), FIONREAD, &unread), 0);
    ASSERT_GT(unread, static_cast<int>(2 * RigClient::kReadPerWakeBytes));
    rig_.OnReady(WatchedFd{rig_.Fd(), Interest::Read, true, true}, clock_.Now());
    int left = 0;
    ASSERT_EQ(::ioctl(rig_.Fd(), FIONREAD, &left), 0);
    EXPECT_EQ(unread - left, static_cast<int>(RigClient::kReadPerWakeBytes)) << "one piece a wake-up";

    ASSERT_TRUE(TurnUntil([&] { return !rig_.Connected(); }, 100ms));
    EXPECT_TRUE(rig_.Garbled());
    EXPECT_EQ(rig_.Problem(), "rigctld's answers cannot be read");
    EXPECT_LT(rigctld_->FloodedBytes(), std::size_t{1} << 20) << "dropped long before a chunk had gone";

    // A rigctld answering again clears it.
    rigctld_->Flood(false);
    clock_.Skip(RigClient::kRetryInterval);
    ASSERT_TRUE(FrequencyBecomes(kDummyRigStartHz)) << rig_.Problem();
    EXPECT_FALSE(rig_.Garbled());
}

class KeyerClientInVirtualTime : public ::testing::Test {
protected:
    KeyerClientInVirtualTime()
        : cwdaemon_(std::make_unique<FakeCwdaemon>()),
          // The fastest speed keeps the waits for the end of sending short.
          keyer_(cwdaemon_->Opener(), MorseKeyer::kMaxSpeedWpm - MorseKeyer::kSpeedStepWpm) {}

    bool Received(std::string_view request) { return cwdaemon_->WaitForOutput(request); }
    bool SendingEnds() {
        return clock_.TurnUntil(
            keyer_, *cwdaemon_, [&] { return !keyer_.Sending(); }, 20s);
    }

    std::unique_ptr<FakeCwdaemon> cwdaemon_;
    VirtualLoop clock_;
    KeyerClient keyer_;
};

TEST_F(KeyerClientInVirtualTime, AMessageAndASpeedChangeReachCwdaemonAndTheEchoEndsSending) {
    ASSERT_TRUE(keyer_.ChangeSpeed(1, clock_.Now()));
    EXPECT_EQ(keyer_.SpeedWpm(), 50);
    EXPECT_FALSE(keyer_.ChangeSpeed(1, clock_.Now())) << "50 wpm is the top";
    EXPECT_TRUE(Received("requested morse speed [wpm]: \"50\"")) << cwdaemon_->Output();

    ASSERT_TRUE(keyer_.Send("CQ TEST Q1ABC Q1ABC TEST", clock_.Now()));
    EXPECT_TRUE(keyer_.Sending());
    EXPECT_EQ(keyer_.TextBeingSent(), "CQ TEST Q1ABC Q1ABC TEST");
    EXPECT_TRUE(Received("request: \"CQ TEST Q1ABC Q1ABC TEST\"")) << cwdaemon_->Output();
    EXPECT_TRUE(Received("escaped request: \"<ESC>htalven")) << cwdaemon_->Output();

    ASSERT_TRUE(SendingEnds());
    EXPECT_TRUE(keyer_.Answering()) << keyer_.Problem();
    EXPECT_EQ(keyer_.TextBeingSent(), "");
}

TEST_F(KeyerClientInVirtualTime, AFrozenCwdaemonIsNotAnsweringOnceTheEchoIsOverdue) {
    cwdaemon_->Pause();
    ASSERT_TRUE(keyer_.Send("TEST", clock_.Now()));
    const Moment due = keyer_.NextDeadline();
    keyer_.OnTimer(due - 1ms);
    EXPECT_TRUE(keyer_.Sending());
    keyer_.OnTimer(due);
    EXPECT_FALSE(keyer_.Sending());
    EXPECT_FALSE(keyer_.Answering());
    EXPECT_EQ(keyer_.Problem(), "cwdaemon did not report the end of sending");
    EXPECT_EQ(keyer_.NextDeadline(), KeyerClient::kNoDeadline);

    // Thawed, its next echo shows it answering again.
    cwdaemon_->Resume();
    ASSERT_TRUE(keyer_.Send("E", clock_.Now()));
    ASSERT_TRUE(SendingEnds());
    EXPECT_TRUE(keyer_.Answering()) << keyer_.Problem();
}

// A peer flooding datagrams that are no reply: a bounded number read at each wake-up, the
// socket dropped, and a new one opened by the next message, which a cwdaemon answers.
TEST_F(KeyerClientInVirtualTime, APeerFloodingDatagramsIsDroppedAndTheNextMessageTriesAgain) {
    ASSERT_TRUE(keyer_.Send("TEST", clock_.Now()));
    cwdaemon_->Flood(true);
    cwdaemon_->Serve(clock_.Now());
    keyer_.OnReady(WatchedFd{keyer_.Fd(), Interest::Read, true, true}, clock_.Now());
    EXPECT_TRUE(keyer_.Answering()) << "a few datagrams are not yet a flood";
    ASSERT_TRUE(clock_.TurnUntil(
        keyer_, *cwdaemon_, [&] { return !keyer_.Answering(); }, 100ms));
    EXPECT_TRUE(keyer_.Garbled());
    EXPECT_FALSE(keyer_.Sending());
    EXPECT_EQ(keyer_.Fd(), -1) << "the flood no longer reaches the program";

    cwdaemon_->Flood(false);
    ASSERT_TRUE(keyer_.Send("E", clock_.Now()));
    ASSERT_TRUE(SendingEnds());
    EXPECT_TRUE(keyer_.Answering()) << keyer_.Problem();
    EXPECT_FALSE(keyer_.Garbled());
    EXPECT_EQ(cwdaemon_->texts.back(), "E");
}

}  // namespace
}  // namespace talven::testing
