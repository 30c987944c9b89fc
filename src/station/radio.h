// What the main loop needs of the station's connections: a descriptor to watch with its
// timers, and of a radio its frequency, its mode and a way to move it.
#pragma once

#include <optional>
#include <string>

namespace talven {

// Driven by the main loop: Fd() polled for WantedEvents(), every wake-up handed over with
// the monotonic time in milliseconds, OnTimer due by NextDeadlineMs().
class Polled {
public:
    virtual ~Polled() = default;
    virtual int Fd() const = 0;  // -1 while there is nothing to watch
    virtual short WantedEvents() const = 0;
    virtual void OnReady(short revents, long long nowMs) = 0;
    virtual void OnTimer(long long nowMs) = 0;
    virtual long long NextDeadlineMs() const = 0;
};

class Radio : public Polled {
public:
    virtual bool Connected() const = 0;
    virtual std::optional<long long> FrequencyHz() const = 0;
    virtual const std::string& Mode() const = 0;  // empty until known
    // False when the radio cannot be told now.
    virtual bool SetFrequency(long long hz) = 0;
};

}  // namespace talven
