// Fuzz target: any bytes as the station list; the table comes out sorted and within its
// 2000 places, each entry a call of eight, of letters, digits, "/" and blanks only, and
// six blank band marks.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_support.h"
#include "logfile/station_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace talven;
    fuzz::FuzzLogger f;
    fuzz::PutFile(StationListFileName, std::string_view(reinterpret_cast<const char*>(data), size));
    LoadStationList(f.lg->st, f.lg->dir);
    const ContestState& st = f.lg->st;
    if (st.contest.StationCount > StationCapacity) std::abort();
    for (int i = 1; i <= st.contest.StationCount; ++i) {
        const std::string_view entry = st.contest.StationTable[i].view();
        if (entry.size() != 14 || entry.substr(8) != "      ") std::abort();
        if (i > 1 && st.contest.StationTable[i - 1].view() > entry) std::abort();
        // Only what a call holds, or the blanks of a short line.
        for (char c : entry.substr(0, 8))
            if (c != ' ' && c != '/' && !std::isalnum(static_cast<unsigned char>(c))) std::abort();
        if (st.contest.SuffixTable[i].size() > 3) std::abort();
        for (char c : st.contest.SuffixTable[i].view())
            if (c < 'A' || c > 'Z') std::abort();
    }
    return 0;
}
