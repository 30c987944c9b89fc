// Descriptors a wait watches for input: the keyboard, the signals and the station's sockets.
#pragma once

#include <cstddef>
#include <span>

namespace talven {

// One descriptor to watch; ready says, after a wait, that a read will not block (data, an
// end of file or an error to take, a closed descriptor among them, so that a wait never
// spins on it unseen). A negative descriptor is left out, as a socket not
// yet connected is.
struct WatchedFd {
    int fd = -1;
    bool ready = false;
};

// Few enough to poll from an array on the stack.
constexpr std::size_t MaxWatchedFds = 8;

// Waits until one of the descriptors is ready or timeoutMs has passed (negative: no limit)
// and marks each one ready or not. Gives the number ready, 0 also when a signal cut the
// wait short, and -1 when the descriptors cannot be polled at all.
int PollReadable(std::span<WatchedFd> fds, int timeoutMs);

}  // namespace talven
