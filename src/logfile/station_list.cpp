// Loading the station list.
#include "logfile/station_list.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/call_suffix.h"
#include "model/formats.h"
#include "sys/folder.h"
#include "sys/run_time_error.h"

namespace talven {
namespace {

constexpr std::size_t ListCallWidth = 8;
// Some 2000 calls of a line each; far more is not a station list.
constexpr std::size_t ListSizeLimit = std::size_t{1} << 20;

struct ListedStation {
    StationEntry entry;
    Text<3> suffix;
};

// Whether an entry holds only what a call can: letters, digits and "/", and blanks, as a
// short or empty line, or one written with leading blanks, is taken. Anything else (a
// control, a byte of another character set) could be offered by the call check and
// completed into the log and the keyer, but never typed.
bool IsCallEntry(std::string_view call) {
    return std::ranges::all_of(call, [](char c) { return c == ' ' || IsCallCharacter(c); });
}

}  // namespace

void LoadStationList(ContestState& st, const Folder& dir) {
    st.contest.StationsLeftOut = 0;
    WholeFile file = dir.ReadWholeFile(StationListFileName, ListSizeLimit);
    if (!file.opened && OpenFailedForWant(file.err))
        RunTimeFileError(file.err, FileOperation::Open, StationListFileName);
    if (!file.opened) return;
    if (file.refusal != FileRefusal::None) RunTimeRefusal(StationListFileName, file.refusal, ListSizeLimit);
    if (file.err != 0) RunTimeFileError(file.err, FileOperation::Read, StationListFileName);

    std::string_view content = file.content;
    if (content.starts_with(Utf8ByteOrderMark)) content.remove_prefix(Utf8ByteOrderMark.size());
    std::vector<ListedStation> stations;
    for (std::string_view line : SplitLines(content)) {
        if (stations.size() == StationCapacity) break;
        // Taken as written: a list in lower case or with leading blanks stays so.
        std::string_view call = line.substr(0, ListCallWidth);
        if (!IsCallEntry(call)) {
            ++st.contest.StationsLeftOut;
            continue;
        }
        std::string entry(call);
        entry.resize(StationEntry::Capacity, ' ');
        stations.push_back({entry, CallSuffix(call)});
    }
    // Ascending by the whole entry, equal entries in the order of the list: the order
    // the look-up by halving relies on.
    std::stable_sort(stations.begin(), stations.end(),
                     [](const ListedStation& a, const ListedStation& b) { return a.entry < b.entry; });

    st.contest.StationCount = static_cast<std::uint16_t>(stations.size());
    for (std::size_t i = 0; i < stations.size(); ++i) {
        st.contest.StationTable[i + 1] = stations[i].entry;
        st.contest.SuffixTable[i + 1] = stations[i].suffix;
    }
}

}  // namespace talven
