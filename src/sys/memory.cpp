// The free-memory figure read from the system.
#include "sys/memory.h"

#include <cstdio>
#include <string>
#include <sys/resource.h>

#include "sys/guarded_read.h"
#include "sys/run_time_error.h"

namespace talven {
namespace {

constexpr const char* MemInfoPath = "/proc/meminfo";

}  // namespace

std::uint64_t SystemMemory::LargestFreeBlock() {
    std::uint64_t available = 0;
    const WholeFile meminfo = ReadFileAtPath(MemInfoPath, KernelTableLimit);
    // A figure that cannot be read is not a lack of memory: too few file descriptors,
    // say, which the start is then stopped for, by name.
    if (!meminfo.opened) RunTimeFileError(meminfo.err, FileOperation::Open, MemInfoPath);
    if (meminfo.err != 0) RunTimeFileError(meminfo.err, FileOperation::Read, MemInfoPath);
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
