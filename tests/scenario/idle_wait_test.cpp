// The main screen's idle wait: one wait to each full second of the clock, over at once for
// a key or a ready descriptor.
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

#include "app/dispatch.h"
#include "core/logger.h"
#include "scenario/harness.h"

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
    IdleWait() : folder(temp.path()), lg(con, folder, memory) { InitKeyTable(lg); }
    TempFolder temp;
    WaitRecorder con;
    SystemFolder folder;
    FixedMemory memory{500000};
    Logger lg;
};

TEST_F(IdleWait, EachWaitEndsAtTheNextFullSecondOrWhenTheKeyComes) {
    con.Pause(250);
    con.Idle(2500).Type("q");
    DispatchKey(lg);
    EXPECT_EQ(con.waitEnds, (std::vector<std::int64_t>{1000, 2000, 2750}));
    EXPECT_EQ(lg.st.CallField, "Q");
    EXPECT_EQ(lg.st.LastSecond, 2);
}

TEST_F(IdleWait, AKeyAlreadyThereIsTakenWithoutWaiting) {
    con.Type("Q1");
    DispatchKey(lg);
    DispatchKey(lg);
    EXPECT_TRUE(con.waitEnds.empty());
    EXPECT_EQ(con.NowMs(), con.start);
    EXPECT_EQ(lg.st.CallField, "Q1");
}

// Timers are set on the console's monotonic clock, which setting the time of day leaves alone.
TEST_F(IdleWait, TheEarliestDeadlineEndsTheWaitOnTheConsolesOwnClock) {
    con.Idle(5000);
    con.SetNow(2026, 12, 22, 9, 0, 0);
    const long long start = con.MonotonicMs();
    WaitPlan plan;
    plan.WakeBy(start + 700);
    plan.WakeBy(start + 300);
    con.IdleWait(plan);
    EXPECT_EQ(con.MonotonicMs() - start, 300);
    con.IdleWait(plan);
    EXPECT_EQ(con.MonotonicMs() - start, 300) << "a deadline already due ends the wait at once";
    WaitPlan later;
    later.WakeBy(start + 5000);
    con.IdleWait(later);
    EXPECT_EQ(con.MonotonicMs() - start, 1000) << "the next full second comes first";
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

}  // namespace
}  // namespace talven::testing
