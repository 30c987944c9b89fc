// What the station's settings set in a WinKeyer at every open besides the speed: the PTT
// lead and tail, the weighting and the sidetone, each left as the keyer holds it when not
// given; their checks and the keyer's commands that set them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace talven {

struct WinkeyerSetUp {
    // The PTT times go in steps of 10 ms, one byte each, up to 250 steps.
    static constexpr int kPttStepMs = 10;
    static constexpr int kMostPttMs = 2500;
    // 50 is a dot as long as the gap after it.
    static constexpr int kMinWeight = 10;
    static constexpr int kMaxWeight = 90;
    // The sidetone is off for what the program sends: the keyer sounds only its paddle.
    static constexpr int kSidetoneOff = 0;

    std::optional<int> pttLeadMs;  // given with the tail: the keyer takes both at once
    std::optional<int> pttTailMs;
    std::optional<int> weight;
    std::optional<int> sidetoneHz;  // or kSidetoneOff

    bool Any() const { return pttLeadMs || pttTailMs || weight || sidetoneHz; }
};

// Why a time cannot be a PTT lead or tail; empty when it can.
std::string PttTimeProblem(int ms);
// Why a weight cannot be set; empty when it can.
std::string WeightProblem(int weight);
// Why a frequency is none the keyer makes; empty when it is one (or kSidetoneOff).
std::string SidetoneProblem(int hz);
// Why the set-up's values, each good alone, cannot be written together; empty when they can.
std::string WinkeyerSetUpProblem(const WinkeyerSetUp& setUp);

// The keyer's commands for what is given, each whole, in the order they are written.
std::vector<std::string> SetUpCommands(const WinkeyerSetUp& setUp);

}  // namespace talven
