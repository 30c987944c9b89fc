// The keyer client against a real cwdaemon keying nothing, its debug output telling what
// it received: what the fake of the scenario tests stands in for, proved on the daemon.
#include <gtest/gtest.h>
#include <memory>
#include <sys/socket.h>

#include "station/keyer_client.h"
#include "station/station_loop.h"
#include "support/daemon.h"
#include "sys/net_address.h"

namespace talven {
namespace {

using testing::Daemon;
using testing::TestClock;
using testing::TurnUntil;

NetAddress Loopback(int port) { return ParseNetAddress("127.0.0.1:" + std::to_string(port)).address; }

// Passed to StartOnFreePort as a function, because the port is not known until it has picked one;
// the restart test calls it again with the port already in use by the keyer.
std::vector<std::string> CwdaemonArgs(int port) {
    return {"-n", "-d", "null", "-x", "n", "-y", "i", "-p", std::to_string(port)};
}

class KeyerClientTest : public ::testing::Test {
protected:
    // Delegates so that the started daemon arrives as a parameter, from which both the port and
    // the ownership of the process can be taken.
    KeyerClientTest() : KeyerClientTest(testing::StartOnFreePort("cwdaemon", CwdaemonArgs, SOCK_DGRAM)) {}
    explicit KeyerClientTest(testing::DaemonOnPort started)
        : port_(started.port), cwdaemon_(std::move(started.daemon)),
          // The fastest speed keeps the waits for the end of sending short.
          keyer_(Loopback(port_), MorseKeyer::kMaxSpeedWpm - MorseKeyer::kSpeedStepWpm) {
        // No test body runs until cwdaemon has reported its generator or the wait has given up.
        // EXPECT rather than ASSERT, since a fatal assertion cannot return from a constructor.
        EXPECT_TRUE(cwdaemon_->WaitForOutput("starting generator")) << cwdaemon_->Output();
    }

    bool Received(std::string_view request) { return cwdaemon_->WaitForOutput(request); }
    // Turns the keyer's loop for at most 20 s. It looks at Sending() alone, so a caller that cares
    // how the sending ended also checks Answering() or TakeReport().
    bool SendingEnds() {
        return TurnUntil(
            keyer_, clock_, [&] { return !keyer_.Sending(); }, 20000);
    }

    // The order of these members matters: keyer_ is built from port_, so port_ must be declared
    // before it.
    int port_;
    std::unique_ptr<Daemon> cwdaemon_;
    TestClock clock_;
    KeyerClient keyer_;
};

TEST_F(KeyerClientTest, AbortReachesCwdaemonAndALaterEchoEndsOnlyTheLaterMessage) {
    // A long text, so that cwdaemon is still keying it when the abort arrives.
    ASSERT_TRUE(keyer_.Send("CQ CQ CQ TEST Q1ABC Q1ABC Q1ABC TEST", clock_.Now()));
    ASSERT_TRUE(Received("request: \"CQ CQ CQ")) << cwdaemon_->Output();
    keyer_.Abort(clock_.Now());
    // Checked with no turn of the loop in between: the abort ends the sending at once, without
    // waiting for an echo.
    EXPECT_FALSE(keyer_.Sending());
    EXPECT_TRUE(Received("requested aborting of message")) << cwdaemon_->Output();

    ASSERT_TRUE(keyer_.Send("TU", clock_.Now()));
    EXPECT_TRUE(keyer_.Sending());
    ASSERT_TRUE(SendingEnds());
    EXPECT_TRUE(keyer_.Answering()) << keyer_.Problem();
}

TEST_F(KeyerClientTest, EachEndOfSendingIsReportedWhenTheEchoComesAndAnAbortAsSuch) {
    ASSERT_TRUE(keyer_.Send("TEST", clock_.Now()));
    ASSERT_TRUE(SendingEnds());
    const auto sent = keyer_.TakeReport();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->kind, KeyerReport::Kind::Sent);
    // Taking a report also clears it, so the second call comes back empty.
    EXPECT_EQ(keyer_.TakeReport(), std::nullopt) << "one report for one end";
    ASSERT_TRUE(keyer_.Send("CQ CQ CQ TEST Q1ABC Q1ABC Q1ABC TEST", clock_.Now()));
    keyer_.Abort(clock_.Now());
    const auto aborted = keyer_.TakeReport();
    ASSERT_TRUE(aborted);
    EXPECT_EQ(aborted->kind, KeyerReport::Kind::Aborted);
    // The echo of the aborted text, should one come, is no end of anything sent later.
    EXPECT_FALSE(TurnUntil(
        keyer_, clock_, [&] { return keyer_.TakeReport().has_value(); }, 500));
}

TEST_F(KeyerClientTest, AKilledCwdaemonIsNotAnsweringAndItsReturnIsSeenWithinASecond) {
    ASSERT_TRUE(keyer_.Send("TEST", clock_.Now()));
    ASSERT_TRUE(SendingEnds());
    cwdaemon_->Kill();
    // A refused datagram shows up only as a later error on the socket, so each turn sends again
    // until the keyer has noticed.
    ASSERT_TRUE(TurnUntil(keyer_, clock_, [&] {
        keyer_.Send("TEST", clock_.Now());
        return !keyer_.Answering();
    }));
    EXPECT_EQ(keyer_.Problem(), "cwdaemon is not listening");
    EXPECT_FALSE(keyer_.Sending()) << "nothing waits for an echo";
    // Still away: the notice stays.
    EXPECT_FALSE(TurnUntil(
        keyer_, clock_, [&] { return keyer_.Answering(); }, 500));
    // The same port, because keyer_ keeps the address it was built with. The new daemon starts
    // before the assignment destroys the old Daemon, so the port must already have been freed by
    // the kill.
    cwdaemon_ = testing::StartOnPort("cwdaemon", CwdaemonArgs(port_), port_, SOCK_DGRAM);
    ASSERT_TRUE(cwdaemon_->WaitForOutput("starting generator")) << cwdaemon_->Output();
    // Taken once cwdaemon is ready, so that its start-up time does not count against the second
    // allowed.
    const Moment back = clock_.Now();
    // The test sends nothing here: the keyer has to find the daemon again through its own turns.
    ASSERT_TRUE(TurnUntil(
        keyer_, clock_, [&] { return keyer_.Answering(); }, 1000))
        << keyer_.Problem();
    EXPECT_LE(clock_.Now() - back, 1000ms);
    // The restarted cwdaemon was told the speed.
    EXPECT_TRUE(Received("requested morse speed [wpm]: \"48\"")) << cwdaemon_->Output();
}

TEST_F(KeyerClientTest, AFrozenCwdaemonAnswersAgainWithTheEchoItOwed) {
    ASSERT_TRUE(keyer_.Send("TEST", clock_.Now()));
    cwdaemon_->Pause();
    // The keyer's own deadline for the echo is handed straight to OnTimer, which makes the text
    // count as lost without waiting for that moment to come.
    const Moment due = keyer_.NextDeadline();
    keyer_.OnTimer(due);
    EXPECT_FALSE(keyer_.Answering());
    const auto lost = keyer_.TakeReport();
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->kind, KeyerReport::Kind::Lost);
    cwdaemon_->Resume();
    ASSERT_TRUE(TurnUntil(
        keyer_, clock_, [&] { return keyer_.Answering(); }, 5000))
        << "the late echo is an answer all the same";
    EXPECT_EQ(keyer_.TakeReport(), std::nullopt) << "the lost text is not reported twice";
}

TEST(KeyerClientWithoutCwdaemon, AClosedPortIsReportedAsNotAnswering) {
    TestClock clock;
    KeyerClient keyer(Loopback(testing::FreeLoopbackPort(SOCK_DGRAM)));
    keyer.Send("TEST", clock.Now());
    // The refusal comes back on the connected socket, to this send or the next one.
    ASSERT_TRUE(TurnUntil(keyer, clock, [&] {
        keyer.Send("TEST", clock.Now());
        return !keyer.Answering();
    }));
    EXPECT_EQ(keyer.Problem(), "cwdaemon is not listening");
    EXPECT_FALSE(keyer.Sending());
}

}  // namespace
}  // namespace talven
