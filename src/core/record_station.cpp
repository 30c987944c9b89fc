// Station look-up by halving, sorted insertion and the marks that make duplicates.
#include "core/record_station.h"

#include <string>

#include "setup/call_suffix.h"

namespace talven {
namespace {

// Finds the entry of key. On a miss, mid is where the search stopped (StationCount + 1
// when the key sorts after every entry and no search was made).
bool FindStation(const ContestState& st, std::string_view key, int& mid) {
    mid = st.StationCount + 1;
    if (st.StationCount == 0 || key > st.StationTable[st.StationCount].view()) return false;
    int lo = 1;
    int hi = st.StationCount;
    while (lo <= hi) {
        mid = (lo + hi) / 2;
        std::string_view entry = st.StationTable[mid].view();
        if (entry.substr(0, 8) == key) return true;
        // An entry whose first eight characters equal the key sorts after it.
        if (key < entry) {
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    return false;
}

void InsertStation(ContestState& st, std::string_view key, int& mid) {
    const int oldLast = st.StationCount;
    ++st.StationCount;
    if (mid < st.StationCount) {
        if (key > st.StationTable[mid].view()) ++mid;
        for (int k = oldLast; k >= mid; --k) {
            st.StationTable[k + 1] = st.StationTable[k];
            st.SuffixTable[k + 1] = st.SuffixTable[k];
        }
    }
    st.StationTable[mid] = std::string(key) + "      ";
    st.SuffixTable[mid] = CallSuffix(st.CallField.view());
}

void CountPoint(ContestState& st, int band) {
    ++st.BandStats[band].points;
    ++st.TourStats[st.TourIndex].points;
    ++st.Totals.points;
}

}  // namespace

void RecordStation(ContestState& st, int band, char& pointMark) {
    std::string key = st.CallField.str();
    key.resize(8, ' ');
    int mid = 0;
    bool found = FindStation(st, key, mid);
    const std::size_t markPos = BandMarkOffset + static_cast<std::size_t>(band);

    if (found && st.StationTable[mid].At(markPos) == '1') {
        st.DupeFlag = 1;
        pointMark = '-';
        return;
    }
    if (!found) {
        if (st.StationCount >= StationCapacity) {
            pointMark = '1';
            CountPoint(st, band);
            return;
        }
        InsertStation(st, key, mid);
    }
    st.StationTable[mid].Set(markPos, '1');
    pointMark = '1';
    CountPoint(st, band);
}

}  // namespace talven
