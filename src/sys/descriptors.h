// The file descriptors of the process: how many it holds, and how many it may hold at once.
#pragma once

namespace talven {

// The descriptors open now; -1 when that cannot be told.
int OpenDescriptorCount();

// The most it may hold at once (the soft RLIMIT_NOFILE, what `ulimit -n` shows); -1
// when there is no limit or it cannot be read.
long long DescriptorLimit();

}  // namespace talven
