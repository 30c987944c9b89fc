// How much memory the program could still take, for sizing the QSO store at start-up.
#pragma once

#include <cstdint>

namespace talven {

class MemoryGauge {
public:
    virtual ~MemoryGauge() = default;
    // Bytes of the largest block the program could still allocate for itself.
    virtual std::uint64_t LargestFreeBlock() = 0;
};

// The system's figure: MemAvailable of /proc/meminfo, held to what the process's own
// address-space limit still allows. A figure that cannot be read ends the program with
// the run-time error that says why.
class SystemMemory : public MemoryGauge {
public:
    std::uint64_t LargestFreeBlock() override;
};

}  // namespace talven
