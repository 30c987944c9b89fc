// The main screen's idle wait: one wait to each full second of the clock, over at once for
// a key or a ready descriptor.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "app/dispatch.h"
#include "app/logger.h"
#include "scenario/harness.h"
#include "scenario/station_fakes.h"
#include "sys/net_address.h"

namespace talven::testing {
namespace {

// Keeps the virtual clock's milliseconds past 10:05:00 at the end of every idle wait.
class WaitRecorder : public HeadlessConsole {
public:
    WaitRecorder() : HeadlessConsole(2026, 12, 22, 10, 5, 0) { start = NowMs(); }
    void IdleWait(WaitPlan& plan) override {
        HeadlessConsole::IdleWait(plan);
        waitEnds.push_back(NowMs() - start);
    }
    std::int64_t start = 0;
    std::vector<std::int64_t> waitEnds;
};

struct IdleWait : ::testing::Test {
    IdleWait() : lg(con, folder, memory) { InitKeyTable(lg); }
    WaitRecorder con;
    MemoryFolder folder;
    FixedMemory memory{500000};
    Logger lg;
};

TEST_F(IdleWait, EachWaitEndsAtTheNextFullSecondOrWhenTheKeyComes) {
    con.Pause(250);
    con.Idle(2500).Type("q");
    DispatchKey(lg);
    EXPECT_EQ(con.waitEnds, (std::vector<std::int64_t>{1000, 2000, 2750}));
    EXPECT_EQ(lg.st.entry.CallField, "Q");
    EXPECT_EQ(lg.st.contest.LastSecond, 2);
}

TEST_F(IdleWait, AKeyAlreadyThereIsTakenWithoutWaiting) {
    con.Type("Q1");
    DispatchKey(lg);
    DispatchKey(lg);
    EXPECT_TRUE(con.waitEnds.empty());
    EXPECT_EQ(con.NowMs(), con.start);
    EXPECT_EQ(lg.st.entry.CallField, "Q1");
}

// Timers are set on the console's monotonic clock, which setting the time of day leaves alone.
TEST_F(IdleWait, TheEarliestDeadlineEndsTheWaitOnTheConsolesOwnClock) {
    con.Idle(5000);
    con.SetNow(2026, 12, 22, 9, 0, 0);
    const Moment start = con.MonotonicNow();
    WaitPlan plan;
    plan.WakeBy(start + 700ms);
    plan.WakeBy(start + 300ms);
    con.IdleWait(plan);
    EXPECT_EQ(con.MonotonicNow() - start, 300ms);
    con.IdleWait(plan);
    EXPECT_EQ(con.MonotonicNow() - start, 300ms) << "a deadline already due ends the wait at once";
    WaitPlan later;
    later.WakeBy(start + 5000ms);
    con.IdleWait(later);
    EXPECT_EQ(con.MonotonicNow() - start, 1000ms) << "the next full second comes first";
    EXPECT_EQ(con.ReadTime().hour, 9);
}

TEST_F(IdleWait, AReadyDescriptorEndsTheWaitAndIsMarked) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    WaitPlan plan;
    plan.Watch(-1, Interest::Read);
    plan.Watch(ends[0], Interest::Read);
    const std::span<WatchedFd> watched = plan.Fds();
    watched[0].ready = true;
    con.Idle(5000);
    con.IdleWait(plan);
    EXPECT_FALSE(watched[1].ready);
    EXPECT_EQ(con.waitEnds.back(), 1000);

    ASSERT_EQ(::write(ends[1], "x", 1), 1);
    con.IdleWait(plan);
    EXPECT_FALSE(watched[0].ready);
    EXPECT_TRUE(watched[1].ready);
    EXPECT_EQ(con.waitEnds.back(), 1000);
    ::close(ends[0]);
    ::close(ends[1]);
}

// A socket with a request it could not send yet, or a connection being made, waits to be
// written: that ends the wait as input does, and the wait says which it was.
TEST_F(IdleWait, ADescriptorWaitingToBeWrittenEndsTheWaitWhenItCanBe) {
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends), 0);
    con.Idle(5000);
    WaitPlan plan;
    plan.Watch(ends[0], Interest::Both);
    con.IdleWait(plan);
    EXPECT_EQ(con.waitEnds.back(), 0) << "room to write: at once";
    EXPECT_TRUE(plan.Fds()[0].writable);
    EXPECT_FALSE(plan.Fds()[0].readable);
    WaitPlan reading;
    reading.Watch(ends[0], Interest::Read);
    con.IdleWait(reading);
    EXPECT_EQ(con.waitEnds.back(), 1000) << "nothing to read: the whole second";
    EXPECT_FALSE(reading.Found(ends[0]).ready);
    ::close(ends[0]);
    ::close(ends[1]);
}

// Idle with a radio polled (the fake rigctld answers at once, on the virtual clock): each
// second wakes the program four times, once for the second with the poll sent on the same
// wake-up, once for its answer, and the same for the poll half a second later.
TEST_F(IdleWait, WithARadioTheSecondAndAPollShareOneWakeUpAndEachAnswerTakesOne) {
    FakeRigctld rigctld;
    StationSettings settings;
    settings.rig = ParseNetAddress("127.0.0.1:4532").address;
    lg.station = StationLink(settings, rigctld.Opener(), SocketOpener{});
    con.AddPeer(rigctld);
    con.Pause(250);
    con.Idle(4750).Type("q");
    DispatchKey(lg);
    ASSERT_TRUE(lg.station.RadioConnected());
    std::vector<std::int64_t> lastThree;
    for (std::int64_t end : con.waitEnds)
        if (end >= 2000 && end < 5000) lastThree.push_back(end);
    EXPECT_EQ(lastThree,
              (std::vector<std::int64_t>{2000, 2000, 2500, 2500, 3000, 3000, 3500, 3500, 4000, 4000, 4500, 4500}));
    std::vector<std::string> polls;
    for (const std::string& r : rigctld.requests)
        if (r != "+\\get_vfo_info currVFO") polls.push_back(r);
    EXPECT_TRUE(polls.empty()) << "every request a poll in one";
    EXPECT_EQ(lg.st.entry.CallField, "Q");
}

}  // namespace
}  // namespace talven::testing
