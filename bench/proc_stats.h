// The clock the benchmark times with, and what the kernel says about a running program's
// CPU time and memory.
#pragma once

#include <cstdint>
#include <sys/types.h>

namespace bench {

std::int64_t NowNs();

// CPU time used so far, in nanoseconds: /proc/<pid>/schedstat, else utime + stime.
std::int64_t CpuNs(pid_t pid);
// A kB or count field of /proc/<pid>/status; -1 when there is none.
long StatusField(pid_t pid, const char* name);

}  // namespace bench
