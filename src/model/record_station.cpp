// Station look-up by halving, sorted insertion and the marks that make duplicates.
#include "model/record_station.h"

#include <string>

#include "model/call_suffix.h"

namespace talven {
namespace {

// Finds the entry of key. On a miss, mid is where the search stopped (StationCount + 1
// when the key sorts after every entry and no search was made).
bool FindStation(const ContestState& st, std::string_view key, int& mid) {
    mid = st.contest.StationCount + 1;
    if (st.contest.StationCount == 0 || key > st.contest.StationTable[st.contest.StationCount].view()) return false;
    int lo = 1;
    int hi = st.contest.StationCount;
    while (lo <= hi) {
        mid = (lo + hi) / 2;
        // The key is eight characters; an entry whose first eight equal it is the station's.
        const int order = key.compare(st.contest.StationTable[mid].view().substr(0, 8));
        if (order == 0) return true;
        if (order < 0) {
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    return false;
}

void InsertStation(ContestState& st, std::string_view call, std::string_view key, int& mid) {
    const int oldLast = st.contest.StationCount;
    ++st.contest.StationCount;
    if (mid < st.contest.StationCount) {
        if (key > st.contest.StationTable[mid].view()) ++mid;
        for (int k = oldLast; k >= mid; --k) {
            st.contest.StationTable[k + 1] = st.contest.StationTable[k];
            st.contest.SuffixTable[k + 1] = st.contest.SuffixTable[k];
        }
    }
    st.contest.StationTable[mid] = std::string(key) + "      ";
    st.contest.SuffixTable[mid] = CallSuffix(call);
}

void CountPoint(ContestState& st, int band) {
    ++st.contest.BandStats[band].points;
    ++st.contest.TourStats[st.contest.TourIndex].points;
    ++st.contest.Totals.points;
}

bool ScoredOn(const ContestState& st, int mid, int band) {
    return st.contest.StationTable[mid].At(BandMarkOffset + static_cast<std::size_t>(band)) == '1';
}

}  // namespace

void RecordStation(ContestState& st, std::string_view call, int band, char& pointMark) {
    const std::string key = StationKey(call);
    int mid = 0;
    const bool found = FindStation(st, key, mid);

    if (found && ScoredOn(st, mid, band)) {
        st.entry.DupeFlag = 1;
        pointMark = '-';
        return;
    }
    pointMark = '1';
    CountPoint(st, band);
    if (!found) {
        // A full table keeps what it has: the new station scores but is not remembered.
        if (st.contest.StationCount >= StationCapacity) return;
        InsertStation(st, call, key, mid);
    }
    st.contest.StationTable[mid].Set(BandMarkOffset + static_cast<std::size_t>(band), '1');
}

char PointMarkFor(const ContestState& st, std::string_view call, int band) {
    return IsDuplicate(st, call, band) ? '-' : '1';
}

bool IsDuplicate(const ContestState& st, std::string_view call, int band) {
    int mid = 0;
    return FindStation(st, StationKey(call), mid) && ScoredOn(st, mid, band);
}

bool IsKnownStation(const ContestState& st, std::string_view call) {
    int mid = 0;
    return FindStation(st, StationKey(call), mid);
}

}  // namespace talven
