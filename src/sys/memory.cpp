// The free-memory figure read from the system.
#include "sys/memory.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

#include "sys/run_time_error.h"

namespace talven {
namespace {

constexpr const char* MemInfoPath = "/proc/meminfo";

}  // namespace

std::uint64_t SystemMemory::LargestFreeBlock() {
    std::uint64_t available = 0;
    std::FILE* meminfo = std::fopen(MemInfoPath, "re");
    // A figure that cannot be read is not a lack of memory: too few file descriptors,
    // say, which the start is then stopped for, by name.
    if (meminfo == nullptr) RunTimeFileError(errno, FileOperation::Open, MemInfoPath);
    char line[256];
    while (std::fgets(line, sizeof line, meminfo) != nullptr) {
        unsigned long long kib = 0;
        if (std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1) {
            available = kib * 1024;
            break;
        }
    }
    std::fclose(meminfo);
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < available)
        available = limit.rlim_cur;
    return available;
}

}  // namespace talven
