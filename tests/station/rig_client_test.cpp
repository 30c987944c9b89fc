// The rig client against hamlib's dummy radio behind a real rigctld: what the fake of the
// scenario tests stands in for, proved on the daemon itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/socket.h>

#include "station/band_plan.h"
#include "station/rig_client.h"
#include "station/rig_keyer.h"
#include "station/station_loop.h"
#include "support/daemon.h"
#include "sys/net_address.h"

namespace talven {
namespace {

using testing::Daemon;
using testing::TestClock;
using testing::TurnUntil;

// Every test here that uses the fixture's client waits for this reading first: once it has come,
// the connection stands and a poll has been answered.
constexpr long long kDummyRigStartHz = 145'000'000;

// Model 1 is hamlib's dummy radio, and the address after -T keeps the daemon on loopback.
std::vector<std::string> RigctldArgs(int port) { return {"-m", "1", "-T", "127.0.0.1", "-t", std::to_string(port)}; }

class RigClientTest : public ::testing::Test {
protected:
    // The delegation lets one started result fill both port_ and rigctld_, so the client is sure
    // to dial the port this very daemon got.
    RigClientTest() : RigClientTest(testing::StartOnFreePort("rigctld", RigctldArgs, SOCK_STREAM)) {}
    explicit RigClientTest(testing::DaemonOnPort started)
        : port_(started.port), rigctld_(std::move(started.daemon)),
          rig_(ParseNetAddress("127.0.0.1:" + std::to_string(port_)).address) {}

    // Before a first reading FrequencyHz() is empty and equals no number, so the loop goes on
    // turning. waitMs counts on the test clock, which runs at a quarter of real speed: 3000 ms may
    // take 12 real seconds.
    bool FrequencyBecomes(long long hz, int waitMs = 3000) {
        return TurnUntil(
            rig_, clock_, [&] { return rig_.FrequencyHz() == hz; }, waitMs);
    }

    // The order of the members matters: rig_ is built from port_, and being declared last it is
    // destroyed first, before the daemon it talks to.
    int port_;
    std::unique_ptr<Daemon> rigctld_;
    TestClock clock_;
    RigClient rig_;
};

TEST_F(RigClientTest, ConnectsAndReadsTheRadiosFrequencyAndMode) {
    EXPECT_FALSE(rig_.Connected());
    ASSERT_TRUE(FrequencyBecomes(kDummyRigStartHz)) << rig_.Problem();
    EXPECT_TRUE(rig_.Connected());
    EXPECT_EQ(rig_.Problem(), "");
    EXPECT_TRUE(TurnUntil(rig_, clock_, [&] { return !rig_.Mode().empty(); })) << rig_.Problem();
    EXPECT_EQ(rig_.Mode(), "FM");
    EXPECT_TRUE(rig_.PollsInOneRequest()) << "rigctld answers get_vfo_info: one request a poll";
}

TEST_F(RigClientTest, FollowsAFrequencySetByAnotherProgram) {
    ASSERT_TRUE(FrequencyBecomes(kDummyRigStartHz)) << rig_.Problem();
    // rigctl is a process with a connection of its own, so the client can learn of the change only
    // by polling.
    ASSERT_EQ(testing::RunRigctl(port_, {"F", "7012000"}), 0);
    ASSERT_TRUE(FrequencyBecomes(7'012'000)) << rig_.Problem();
    EXPECT_EQ(BandOfFrequencyHz(*rig_.FrequencyHz()), 3);
}

TEST_F(RigClientTest, SetFrequencyIsReadBack) {
    ASSERT_TRUE(FrequencyBecomes(kDummyRigStartHz)) << rig_.Problem();
    ASSERT_TRUE(rig_.SetFrequency(CwEndOfBandHz(4)));
    ASSERT_TRUE(FrequencyBecomes(14'030'000)) << rig_.Problem();
    EXPECT_EQ(RigClient(ParseNetAddress("127.0.0.1:1").address).SetFrequency(7'030'000), false)
        << "a request to a radio not connected is refused, not kept";
}

TEST_F(RigClientTest, AFrozenRigctldLosesTheRequestAfterASecondWithoutBlocking) {
    ASSERT_TRUE(FrequencyBecomes(kDummyRigStartHz)) << rig_.Problem();
    // With no answer outstanding, the poll sent below is the one whose time limit runs; an older
    // request would run out sooner.
    ASSERT_TRUE(TurnUntil(rig_, clock_, [&] { return !rig_.AwaitingAnswer(); }));
    // A stopped process keeps its TCP connection open, so the missing answer is the only sign of
    // trouble.
    rigctld_->Pause();
    ASSERT_TRUE(::fcntl(rig_.Fd(), F_GETFL) & O_NONBLOCK) << "every call on the socket must return at once";

    // The next poll goes out and stays unanswered.
    clock_.Skip(RigClient::kPollInterval);
    // From here to the loss the client is given times reckoned from this one moment, so the limits
    // can be checked to the millisecond.
    const Moment asked = clock_.Now();
    rig_.OnTimer(asked);
    ASSERT_TRUE(rig_.Connected());
    EXPECT_EQ(rig_.NextDeadline(), asked + RigClient::kAnswerTimeout);
    rig_.OnReady(WatchedFd{rig_.Fd(), Interest::Read, true, true}, asked + 10ms);  // nothing to read: nothing done
    // Taking another request does not extend the wait: the loss below still falls kAnswerTimeout
    // after the poll.
    EXPECT_TRUE(rig_.SetFrequency(7'030'000));
    rig_.OnTimer(asked + RigClient::kAnswerTimeout - 1ms);
    EXPECT_TRUE(rig_.Connected());
    EXPECT_EQ(rig_.LostAnswers(), 0);

    // The limit itself counts as too late: a millisecond earlier the connection still stood.
    rig_.OnTimer(asked + RigClient::kAnswerTimeout);
    EXPECT_FALSE(rig_.Connected());
    EXPECT_EQ(rig_.LostAnswers(), 1);
    EXPECT_EQ(rig_.Problem(), "rigctld did not answer within a second");
    EXPECT_EQ(rig_.NextDeadline(), asked + RigClient::kAnswerTimeout + RigClient::kRetryInterval);

    // Thawed, it answers a fresh connection; the late answers died with the old one.
    rigctld_->Resume();
    ASSERT_TRUE(rigctld_->WaitUntilSessionsEnd(port_)) << rigctld_->Output();
    // The times handed over above never moved the test clock, so it must skip both the timeout and
    // the retry interval to reach the deadline for reconnecting.
    clock_.Skip(RigClient::kAnswerTimeout + RigClient::kRetryInterval);
    ASSERT_TRUE(FrequencyBecomes(kDummyRigStartHz)) << rig_.Problem();
    EXPECT_EQ(rig_.LostAnswers(), 1);
}

TEST_F(RigClientTest, TheRadiosKeyerTakesMessagesThroughSendMorse) {
    ASSERT_TRUE(FrequencyBecomes(kDummyRigStartHz)) << rig_.Problem();
    // The keyer works over rig_'s connection, so turning rig_ alone below is enough to carry its
    // message out.
    RigKeyer keyer(rig_);
    EXPECT_TRUE(keyer.Answering());
    ASSERT_TRUE(keyer.Send("CQ TEST Q1ABC", clock_.Now()));
    EXPECT_TRUE(keyer.Sending());
    EXPECT_EQ(keyer.TextBeingSent(), "CQ TEST Q1ABC");
    EXPECT_TRUE(keyer.ChangeSpeed(1, clock_.Now()));
    EXPECT_EQ(keyer.SpeedWpm(), RigKeyer::kStartSpeedWpm + MorseKeyer::kSpeedStepWpm);
    ASSERT_TRUE(TurnUntil(rig_, clock_, [&] { return !keyer.Sending(); })) << rig_.Problem();
    EXPECT_EQ(keyer.TextBeingSent(), "");
    EXPECT_FALSE(keyer.Send("A\nB", clock_.Now())) << "a line break would end the request early";
    keyer.Abort(clock_.Now());
    EXPECT_TRUE(TurnUntil(rig_, clock_, [&] { return !rig_.MorsePending() && rig_.FrequencyHz(); }));
    EXPECT_TRUE(rig_.Connected()) << "the dummy radio refuses stop_morse with a report, which is an answer";
}

}  // namespace
}  // namespace talven
