// Watching descriptors: which ones a wait marks ready, so that none is missed and a dead
// one is not polled in a busy loop.
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

#include "sys/watched_fds.h"

namespace talven {
namespace {

struct Pipe {
    Pipe() { EXPECT_EQ(::pipe(ends), 0); }
    ~Pipe() {
        for (int fd : ends)
            if (fd >= 0) ::close(fd);
    }
    int reader() const { return ends[0]; }
    int ends[2] = {-1, -1};
};

TEST(WatchedFds, MarksEachDescriptorThatAReadWouldNotWaitFor) {
    Pipe quiet, data, hungUp, closed;
    ASSERT_EQ(::write(data.ends[1], "x", 1), 1);
    ::close(hungUp.ends[1]);
    hungUp.ends[1] = -1;
    const int gone = closed.ends[0];
    ::close(closed.ends[0]);
    closed.ends[0] = -1;

    std::vector<WatchedFd> fds = {{quiet.reader(), true}, {data.reader()}, {-1, true}, {hungUp.reader()}, {gone}};
    EXPECT_EQ(PollReadable(fds, 0), 3);
    EXPECT_FALSE(fds[0].ready);
    EXPECT_TRUE(fds[1].ready);
    EXPECT_FALSE(fds[2].ready);  // not connected: left out
    EXPECT_TRUE(fds[3].ready);   // the end of file is there to read
    EXPECT_TRUE(fds[4].ready);   // closed: a read fails at once rather than the wait spinning
}

TEST(WatchedFds, MoreThanTheLimitIsRefused) {
    std::vector<WatchedFd> fds(MaxWatchedFds + 1);
    EXPECT_EQ(PollReadable(fds, 0), -1);
}

}  // namespace
}  // namespace talven
