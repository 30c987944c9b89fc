// Watching descriptors with poll(2).
#include "sys/watched_fds.h"

#include <array>
#include <cerrno>
#include <poll.h>

namespace talven {
namespace {

// Translates each WatchedFd into a pollfd at the same index, polls them all in one call, then
// translates the answers back into the flags, so the two arrays must stay in step. The flags of an
// earlier wait are cleared before polling and do not survive a failed poll.
short PollEvents(Interest interest) {
    return static_cast<short>((WantsRead(interest) ? POLLIN : 0) | (WantsWrite(interest) ? POLLOUT : 0));
}

constexpr short kFailed = POLLHUP | POLLERR | POLLNVAL;

}  // namespace

int PollWatched(std::span<WatchedFd> fds, int timeoutMs) {
    if (fds.size() > MaxWatchedFds) {
        errno = EINVAL;
        return -1;
    }
    std::array<pollfd, MaxWatchedFds> polled{};
    for (std::size_t i = 0; i < fds.size(); ++i) {
        const bool watched = fds[i].fd >= 0 && fds[i].interest != Interest::None;
        // poll ignores a negative fd and gives it revents 0, so a skipped entry keeps its index.
        polled[i] = pollfd{watched ? fds[i].fd : -1, PollEvents(fds[i].interest), 0};
        fds[i].ready = fds[i].readable = fds[i].writable = false;
    }
    const int n = ::poll(polled.data(), static_cast<nfds_t>(fds.size()), timeoutMs);
    if (n < 0) return errno == EINTR ? 0 : -1;
    int ready = 0;
    for (std::size_t i = 0; i < fds.size(); ++i) {
        const short found = polled[i].revents;
        // poll reports the kFailed bits unasked: POLLHUP alone makes a Read entry readable but not
        // writable.
        fds[i].readable = WantsRead(fds[i].interest) && (found & (POLLIN | kFailed)) != 0;
        fds[i].writable = WantsWrite(fds[i].interest) && (found & (POLLOUT | kFailed)) != 0;
        fds[i].ready = fds[i].readable || fds[i].writable;
        ready += fds[i].ready ? 1 : 0;
    }
    return ready;
}

}  // namespace talven
