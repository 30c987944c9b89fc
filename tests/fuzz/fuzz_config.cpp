// Fuzz target: any bytes as the configuration file; the own call stays within nine
// characters and the band within the six.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_support.h"
#include "logfile/config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace talven;
    fuzz::FuzzLogger f;
    fuzz::PutFile(ConfigFileName, std::string_view(reinterpret_cast<const char*>(data), size));
    ReadConfig(f.lg->st, f.lg->dir);
    const ContestState& st = f.lg->st;
    if (st.contest.OwnCall.size() > 9) std::abort();
    for (char c : st.contest.OwnCall.view())
        if (c == '\r' || c == '\n') std::abort();
    if (st.contest.CurrentBand < 1 || st.contest.CurrentBand > BandCount) std::abort();
    return 0;
}
