// What one idle wait waits for besides a key: every descriptor with its interest, and the
// earliest deadline of every timer, on the console's monotonic clock; after the wait, what
// was found on each descriptor.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "sys/moment.h"
#include "sys/watched_fds.h"

namespace talven {

class WaitPlan {
public:
    static constexpr Moment kNoDeadline = Moment::max();
    // The console watches the keyboard and the signals beside these.
    static constexpr std::size_t kCapacity = MaxWatchedFds - 2;

    // Watches fd for interest; a negative descriptor or no interest is kept but never
    // found ready. False when the plan is full.
    bool Watch(int fd, Interest interest);
    // The wait ends by this moment at the latest (the earliest of all that are asked).
    void WakeBy(Moment deadline);

    std::span<WatchedFd> Fds() { return std::span(fds_.data(), count_); }
    std::span<const WatchedFd> Fds() const { return std::span(fds_.data(), count_); }
    Moment Deadline() const { return deadline_; }
    // What the wait found on fd; nothing ready when it was not watched.
    WatchedFd Found(int fd) const;
    bool AnyReady() const;

private:
    std::array<WatchedFd, kCapacity> fds_{};
    std::size_t count_ = 0;
    Moment deadline_ = kNoDeadline;
};

}  // namespace talven
