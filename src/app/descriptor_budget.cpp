// The descriptors a run needs, and the message when the limit is below them.
#include "app/descriptor_budget.h"

namespace talven {

int DescriptorsNeeded(const StationSettings& station, bool practice, int openNow) {
    return openNow + kRunDescriptors + (practice ? kSoundDescriptors : StationDescriptors(station));
}

std::string DescriptorLimitProblem(int needed, long long limit) {
    if (limit < 0 || needed <= limit) return "";
    return "the limit of open files (ulimit -n) is " + std::to_string(limit) + ", and this run may need " +
           std::to_string(needed) + " at once: raise it to at least " + std::to_string(needed);
}

}  // namespace talven
