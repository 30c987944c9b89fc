// The free-memory figure read from the system.
#include "sys/memory.h"

#include <cstdio>
#include <cstring>
#include <sys/resource.h>

namespace talven {

std::uint64_t SystemMemory::LargestFreeBlock() {
    std::uint64_t available = 0;
    if (std::FILE* meminfo = std::fopen("/proc/meminfo", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, meminfo) != nullptr) {
            unsigned long long kib = 0;
            if (std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1) {
                available = kib * 1024;
                break;
            }
        }
        std::fclose(meminfo);
    }
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < available)
        available = limit.rlim_cur;
    return available;
}

}  // namespace talven
