// The free-memory figure read from the system.
#include "sys/memory.h"

#include <cstdio>
#include <string>
#include <sys/resource.h>

#include "sys/guarded_read.h"

namespace talven {

std::uint64_t SystemMemory::LargestFreeBlock() {
    std::uint64_t available = 0;
    const WholeFile meminfo = ReadFileAtPath("/proc/meminfo", KernelTableLimit);
    const std::size_t at = meminfo.content.find("MemAvailable:");
    unsigned long long kib = 0;
    if (at != std::string::npos && std::sscanf(meminfo.content.c_str() + at, "MemAvailable: %llu kB", &kib) == 1)
        available = kib * 1024;
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < available)
        available = limit.rlim_cur;
    return available;
}

}  // namespace talven
