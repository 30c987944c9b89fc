// The main screen's idle wait: one wait to each full second of the clock, over at once for
// a key or a ready descriptor.
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

#include "app/dispatch.h"
#include "app/logger.h"
#include "scenario/harness.h"

namespace talven::testing {
namespace {

// Keeps the virtual clock's milliseconds past 10:05:00 at the end of every idle wait.
class WaitRecorder : public HeadlessConsole {
public:
    WaitRecorder() : HeadlessConsole(2026, 12, 22, 10, 5, 0) { start = NowMs(); }
    void IdleWait(std::span<WatchedFd> watched, int wakeWithinMs) override {
        HeadlessConsole::IdleWait(watched, wakeWithinMs);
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

TEST_F(IdleWait, AReadyDescriptorEndsTheWaitAndIsMarked) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    WatchedFd watched[] = {{-1, true}, {ends[0], false}};
    con.Idle(5000);
    con.IdleWait(watched, -1);
    EXPECT_FALSE(watched[1].ready);
    EXPECT_EQ(con.waitEnds.back(), 1000);

    ASSERT_EQ(::write(ends[1], "x", 1), 1);
    con.IdleWait(watched, -1);
    EXPECT_FALSE(watched[0].ready);
    EXPECT_TRUE(watched[1].ready);
    EXPECT_EQ(con.waitEnds.back(), 1000);
    ::close(ends[0]);
    ::close(ends[1]);
}

}  // namespace
}  // namespace talven::testing
