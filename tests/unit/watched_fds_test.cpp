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

    std::vector<WatchedFd> fds = {
        {quiet.reader(), Interest::Read, true}, {data.reader()}, {-1, Interest::Read, true}, {hungUp.reader()}, {gone}};
    EXPECT_EQ(PollWatched(fds, 0), 3);
    EXPECT_FALSE(fds[0].ready);
    EXPECT_TRUE(fds[1].ready);
    EXPECT_FALSE(fds[2].ready);  // not connected: left out
    EXPECT_TRUE(fds[3].ready);   // the end of file is there to read
    EXPECT_TRUE(fds[4].ready);   // closed: a read fails at once rather than the wait spinning
}

// A socket being connected or holding a request it could not send yet waits to be
// written: the wait must see that without being woken by every byte that comes in.
TEST(WatchedFds, EachDescriptorIsFoundReadyOnlyForWhatItWaitsFor) {
    Pipe empty, full;
    ASSERT_EQ(::write(full.ends[1], "x", 1), 1);
    struct Case {
        int fd;
        Interest interest;
        bool readable, writable;
    };
    const Case cases[] = {
        {empty.ends[1], Interest::Write, false, true},  // room to write
        {empty.ends[1], Interest::Both, false, true},
        {full.ends[0], Interest::Write, false, false},  // data to read, but a write is asked for
        {full.ends[0], Interest::Both, true, false},
        {full.ends[0], Interest::None, false, false},  // waits for nothing: left out
    };
    for (const Case& c : cases) {
        WatchedFd fd{c.fd, c.interest};
        EXPECT_EQ(PollWatched(std::span(&fd, 1), 0), c.readable || c.writable ? 1 : 0) << c.fd;
        EXPECT_EQ(fd.readable, c.readable) << c.fd;
        EXPECT_EQ(fd.writable, c.writable) << c.fd;
        EXPECT_EQ(fd.ready, c.readable || c.writable) << c.fd;
    }
}

TEST(WatchedFds, MoreThanTheLimitIsRefused) {
    std::vector<WatchedFd> fds(MaxWatchedFds + 1);
    EXPECT_EQ(PollWatched(fds, 0), -1);
}

}  // namespace
}  // namespace talven
