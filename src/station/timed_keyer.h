// The base of the keyers that run only on timers (the radio's own, the practice's): nothing
// to watch, the speed held in the keyer's range, and the reports given out in order.
#pragma once

#include <optional>

#include "station/morse_keyer.h"
#include "station/radio.h"
#include "sys/wait_plan.h"

namespace talven {

class TimedKeyer : public MorseKeyer, public Polled {
public:
    explicit TimedKeyer(int speedWpm) : speedWpm_(SteppedSpeedWpm(speedWpm, 0)) {}

    int Fd() const final { return -1; }
    Interest Wants() const final { return Interest::None; }
    void OnReady(const WatchedFd&, Moment) final {}

    bool ChangeSpeed(int steps, Moment now) final;
    int SpeedWpm() const final { return speedWpm_; }
    std::optional<KeyerReport> TakeReport() final { return reports_.Take(); }

protected:
    void Report(KeyerReport::Kind kind, Moment at) { reports_.Add(kind, at); }

private:
    // Whatever does the keying is told of a new speed; false when it cannot take it now.
    virtual bool TakeSpeed(int /*speedWpm*/, Moment /*now*/) { return true; }

    int speedWpm_;
    KeyerReports reports_;
};

}  // namespace talven
