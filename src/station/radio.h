// What the main loop needs of the station's connections: a descriptor to watch with its
// timers, and of a radio its frequency, its mode and a way to move it.
#pragma once

#include <optional>
#include <string>

#include "sys/moment.h"
#include "sys/watched_fds.h"

namespace talven {

// Driven by the main loop: Fd() watched by the one wait for Wants(), what the wait found
// handed over with the moment on the console's monotonic clock, OnTimer due by
// NextDeadline().
class Polled {
public:
    virtual ~Polled() = default;
    virtual int Fd() const = 0;  // -1 while there is nothing to watch
    virtual Interest Wants() const = 0;
    virtual void OnReady(const WatchedFd& found, Moment now) = 0;
    virtual void OnTimer(Moment now) = 0;
    virtual Moment NextDeadline() const = 0;
};

class Radio : public Polled {
public:
    virtual bool Connected() const = 0;
    virtual std::optional<long long> FrequencyHz() const = 0;
    virtual const std::string& Mode() const = 0;  // empty until known
    // Not connected because what came back was nothing a radio's daemon sends.
    virtual bool Garbled() const { return false; }
    // False when the radio cannot be told now.
    virtual bool SetFrequency(long long hz) = 0;
    // The clock's second began: told on the wake-up that shows it, so that a poll due
    // about then goes out on the same wake-up instead of one of its own.
    virtual void SecondBegan(Moment /*now*/) {}
};

}  // namespace talven
