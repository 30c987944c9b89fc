// What the contest keys need of a keyer, whether cwdaemon or the radio's own.
#pragma once

#include <string_view>

namespace talven {

class MorseKeyer {
public:
    static constexpr int kMinSpeedWpm = 10;
    static constexpr int kMaxSpeedWpm = 50;
    static constexpr int kSpeedStepWpm = 2;
    // Where a keyer starts when the settings name no speed.
    static constexpr int kStartSpeedWpm = 28;

    virtual ~MorseKeyer() = default;

    // Queues text behind whatever is being sent; false when it cannot go out.
    virtual bool Send(std::string_view text, long long nowMs) = 0;
    // Stops sending at once and forgets what was queued.
    virtual void Abort(long long nowMs) = 0;
    // One step faster (steps > 0) or slower; false when already at the limit or unsent.
    virtual bool ChangeSpeed(int steps, long long nowMs) = 0;

    virtual int SpeedWpm() const = 0;
    virtual bool Sending() const = 0;
    virtual std::string_view TextBeingSent() const = 0;
    virtual bool Answering() const = 0;
    // Not answering because what came back was nothing a keyer sends: a wrong port, an
    // echo service, a broken bridge.
    virtual bool Garbled() const { return false; }
};

// The speed a change of steps leads to, held within the keyer's range.
int SteppedSpeedWpm(int speedWpm, int steps);

}  // namespace talven
