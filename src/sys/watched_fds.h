// Descriptors a wait watches: the keyboard, the signals and the station's sockets, each
// for reading, for writing or for both, and what the wait found on each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace talven {

// What a descriptor waits for: input to read, room to write (a connection being made
// shows as writability), or both.
enum class Interest : std::uint8_t { None = 0, Read = 1, Write = 2, Both = 3 };

constexpr bool WantsRead(Interest i) { return (static_cast<unsigned>(i) & 1U) != 0; }
constexpr bool WantsWrite(Interest i) { return (static_cast<unsigned>(i) & 2U) != 0; }

// One descriptor to watch and, after a wait, what was found on it, each only as far as
// it was asked for. An error, a hang-up or a closed descriptor counts as readable and as
// writable, so that the read or the write that takes it is made and a wait never spins on
// it unseen. A negative descriptor, or one that waits for nothing, is left out, as a
// socket not yet opened is.
struct WatchedFd {
    int fd = -1;
    Interest interest = Interest::Read;
    bool ready = false;  // readable or writable
    bool readable = false;
    bool writable = false;
};

// Few enough to poll from an array on the stack.
constexpr std::size_t MaxWatchedFds = 8;

// Waits until one of the descriptors is ready or timeoutMs has passed (negative: no limit)
// and marks what was found on each. Gives the number ready, 0 also when a signal cut the
// wait short, and -1 when the descriptors cannot be polled at all.
int PollWatched(std::span<WatchedFd> fds, int timeoutMs);

}  // namespace talven
