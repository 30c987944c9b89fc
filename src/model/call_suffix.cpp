// The call-suffix rule.
#include "model/call_suffix.h"

namespace talven {

std::string CallSuffix(std::string_view call) {
    std::size_t start = 0;  // 0-based index of the suffix's first character
    bool digitSeen = false;
    std::size_t i = 0;
    for (; i < call.size(); ++i) {
        if (call[i] >= '0' && call[i] <= '9') {
            start = i + 1;
            digitSeen = true;
        }
        if (call[i] == ' ' || call[i] == '/') break;
    }
    if (!digitSeen) {
        // A prefix written in front of the home call ("DL/Q1ABC"): the suffix is that of
        // the home call after the "/".
        if (i < call.size() && call[i] == '/') return CallSuffix(call.substr(i + 1));
        return {};
    }
    std::string suffix;
    for (std::size_t k = start; k < call.size() && suffix.size() < 3; ++k) {
        if (call[k] < 'A' || call[k] > 'Z') break;
        suffix.push_back(call[k]);
    }
    return suffix;
}

}  // namespace talven
