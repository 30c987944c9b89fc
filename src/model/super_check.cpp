// The calls of a super check partial file.
#include "model/super_check.h"

#include <algorithm>

namespace talven {

std::size_t SuperCheckCalls::CallAt(std::size_t at) const {
    const auto next = std::upper_bound(starts.begin(), starts.end(), static_cast<std::uint32_t>(at));
    return static_cast<std::size_t>(next - starts.begin()) - 1;
}

void SuperCheckCalls::Add(std::string_view call) {
    text.append(call).push_back('\n');
    starts.push_back(static_cast<std::uint32_t>(text.size()));
}

}  // namespace talven
