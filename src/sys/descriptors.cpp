// The process's descriptors counted from /proc/self/fd, and its limit from getrlimit.
#include "sys/descriptors.h"

#include <dirent.h>
#include <memory>
#include <sys/resource.h>

namespace talven {

int OpenDescriptorCount() {
    std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir("/proc/self/fd"), ::closedir);
    if (!listing) return -1;
    int count = 0;
    while (const dirent* entry = ::readdir(listing.get()))
        if (entry->d_name[0] != '.') ++count;
    // The listing's own descriptor is among those it lists.
    return count - 1;
}

long long DescriptorLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return -1;
    return static_cast<long long>(limit.rlim_cur);
}

}  // namespace talven
