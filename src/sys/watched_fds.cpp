// Watching descriptors with poll(2).
#include "sys/watched_fds.h"

#include <array>
#include <cerrno>
#include <poll.h>

namespace talven {

int PollReadable(std::span<WatchedFd> fds, int timeoutMs) {
    if (fds.size() > MaxWatchedFds) {
        errno = EINVAL;
        return -1;
    }
    std::array<pollfd, MaxWatchedFds> polled{};
    for (std::size_t i = 0; i < fds.size(); ++i) {
        polled[i] = pollfd{fds[i].fd, POLLIN, 0};
        fds[i].ready = false;
    }
    const int n = ::poll(polled.data(), static_cast<nfds_t>(fds.size()), timeoutMs);
    if (n < 0) return errno == EINTR ? 0 : -1;
    int ready = 0;
    for (std::size_t i = 0; i < fds.size(); ++i) {
        fds[i].ready = (polled[i].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
        ready += fds[i].ready ? 1 : 0;
    }
    return ready;
}

}  // namespace talven
