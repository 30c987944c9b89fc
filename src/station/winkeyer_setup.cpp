// The WinKeyer's PTT, weighting and sidetone commands (K1EL's WK2 and WK3 datasheets).
#include "station/winkeyer_setup.h"

#include <array>

namespace talven {
namespace {

constexpr char kSidetoneControl = 0x01;
constexpr char kSetWeighting = 0x03;
constexpr char kSetPttLeadTail = 0x04;
// The sidetone control's top bit: the sidetone sounds for the paddle only.
constexpr int kPaddleOnly = 0x80;

// The frequencies the keyer makes: 4000 Hz divided by the code 1 to 10 (WK3 keeps the
// same codes in the mode it is opened in).
constexpr std::array<int, 10> kSidetoneHz = {4000, 2000, 1333, 1000, 800, 666, 571, 500, 444, 400};
// The pitch the paddle keeps when the sidetone is off for the program's sending.
constexpr int kPaddleSidetoneHz = 800;

int SidetoneCode(int hz) {
    for (std::size_t i = 0; i < kSidetoneHz.size(); ++i)
        if (kSidetoneHz[i] == hz) return static_cast<int>(i) + 1;
    return 0;
}

// From the lowest: "400, 444, ..., 2000 or 4000".
std::string SidetoneFrequencies() {
    std::string list;
    for (std::size_t i = kSidetoneHz.size(); i-- > 0;) {
        if (!list.empty()) list += i == 0 ? " or " : ", ";
        list += std::to_string(kSidetoneHz[i]);
    }
    return list;
}

std::string Command(char code, int argument) { return {code, static_cast<char>(argument)}; }

}  // namespace

std::string PttTimeProblem(int ms) {
    if (ms >= 0 && ms <= WinkeyerSetUp::kMostPttMs && ms % WinkeyerSetUp::kPttStepMs == 0) return "";
    return "a PTT time is 0 to " + std::to_string(WinkeyerSetUp::kMostPttMs) + " ms in steps of " +
           std::to_string(WinkeyerSetUp::kPttStepMs);
}

std::string WeightProblem(int weight) {
    if (weight >= WinkeyerSetUp::kMinWeight && weight <= WinkeyerSetUp::kMaxWeight) return "";
    return "the weight is " + std::to_string(WinkeyerSetUp::kMinWeight) + " to " +
           std::to_string(WinkeyerSetUp::kMaxWeight) + " (50 normal)";
}

std::string SidetoneProblem(int hz) {
    if (hz == WinkeyerSetUp::kSidetoneOff || SidetoneCode(hz) != 0) return "";
    return "the sidetone is off or one of the keyer's " + SidetoneFrequencies() + " Hz";
}

std::string WinkeyerSetUpProblem(const WinkeyerSetUp& setUp) {
    if (setUp.pttLeadMs.has_value() != setUp.pttTailMs.has_value())
        return "ptt_lead and ptt_tail go together: the WinKeyer takes both at once";
    return "";
}

std::vector<std::string> SetUpCommands(const WinkeyerSetUp& setUp) {
    std::vector<std::string> commands;
    if (setUp.pttLeadMs && setUp.pttTailMs)
        commands.push_back({kSetPttLeadTail, static_cast<char>(*setUp.pttLeadMs / WinkeyerSetUp::kPttStepMs),
                            static_cast<char>(*setUp.pttTailMs / WinkeyerSetUp::kPttStepMs)});
    if (setUp.weight) commands.push_back(Command(kSetWeighting, *setUp.weight));
    if (setUp.sidetoneHz) {
        const bool off = *setUp.sidetoneHz == WinkeyerSetUp::kSidetoneOff;
        commands.push_back(Command(
            kSidetoneControl, off ? kPaddleOnly | SidetoneCode(kPaddleSidetoneHz) : SidetoneCode(*setUp.sidetoneHz)));
    }
    return commands;
}

}  // namespace talven
