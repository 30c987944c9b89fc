// Gathering the descriptors and deadlines of one wait.
#include "sys/wait_plan.h"

#include <algorithm>

namespace talven {

bool WaitPlan::Watch(int fd, Interest interest) {
    // Entries are only ever added, so a descriptor watched twice takes two slots.
    if (count_ == fds_.size()) return false;
    fds_[count_++] = WatchedFd{fd, interest};
    return true;
}

// Starting from Moment::max(), deadlines of 800 ms then 500 ms leave 500; a later 900 changes
// nothing.
void WaitPlan::WakeBy(Moment deadline) { deadline_ = std::min(deadline_, deadline); }

WatchedFd WaitPlan::Found(int fd) const {
    // The fd >= 0 test keeps a closed descriptor's -1 from matching an entry stored with -1.
    const auto it =
        std::find_if(Fds().begin(), Fds().end(), [fd](const WatchedFd& w) { return fd >= 0 && w.fd == fd; });
    return it == Fds().end() ? WatchedFd{fd, Interest::None} : *it;
}

bool WaitPlan::AnyReady() const {
    return std::any_of(Fds().begin(), Fds().end(), [](const WatchedFd& w) { return w.ready; });
}

}  // namespace talven
