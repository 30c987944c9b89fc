// A radio that a scenario test stands in for: it reports what it was last told, as
// rigctld's does, and is connected or not on the test's word.
#pragma once

#include <limits>
#include <optional>
#include <string>

#include "station/radio.h"

namespace talven::testing {

// A radio that reports what it was last told, as rigctld's does.
class FakeRadio final : public Radio {
public:
    int Fd() const override { return -1; }
    Interest Wants() const override { return Interest::None; }
    void OnReady(const WatchedFd&, Moment) override {}
    void OnTimer(Moment) override {}
    Moment NextDeadline() const override { return Moment::max(); }
    bool Connected() const override { return connected; }
    std::optional<long long> FrequencyHz() const override { return hz; }
    const std::string& Mode() const override { return mode; }
    bool SetFrequency(long long to) override {
        if (!connected) return false;
        hz = to;
        return true;
    }

    bool connected = true;
    std::optional<long long> hz;
    std::string mode = "CW";
};

}  // namespace talven::testing
