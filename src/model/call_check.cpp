// The rules of the call check.
#include "model/call_check.h"

#include "model/formats.h"
#include "model/record_station.h"

namespace talven {

// Answers what the log knows about a typed call by plain scans of the station table, the suffix
// table and the QSOs in memory, all of them counted from 1. The state is only read, so the answers
// hold until it next changes. A duplicate needs both a band mark and an equal call, since a typed
// part of a call matches other stations too.
CallMatches MatchingStations(const ContestState& st) {
    CallMatches matches;
    const std::string_view typed = st.entry.CallField.view();
    const std::string call8 = StationKey(st.entry.CallField);
    for (int j = 1; j <= st.contest.StationCount && matches.count < CallMatchCapacity; ++j) {
        const StationEntry& entry = st.contest.StationTable[j];
        // A typed "1" can also be found among the band marks, where it means worked; the upper
        // limit drops such a find.
        const std::size_t at = Pos(typed, entry.view());
        if (at < 1 || at > BandMarkOffset) continue;
        matches.station[static_cast<std::size_t>(matches.count++)] = static_cast<std::uint16_t>(j);
        if (WorkedOn(entry, st.contest.CurrentBand) && entry.Sub(1, 8) == call8) matches.duplicate = true;
    }
    return matches;
}

bool WorkedOn(const StationEntry& entry, int band) {
    return entry.At(BandMarkOffset + static_cast<std::size_t>(band)) == '1';
}

const QsoLine* LatestQsoOnBand(const ContestState& st, std::string_view call8) {
    // Going back from the newest QSO makes the first hit the latest one.
    for (int i = st.contest.QsoCount; i >= 1; --i) {
        const QsoLine& line = st.contest.QsoLineStore[i]->line;
        if (Field(line, QsoLineColumn::Station) == call8 &&
            Field(line, QsoLineColumn::Band) == BandName[st.contest.CurrentBand])
            return &line;
    }
    return nullptr;
}

std::optional<std::string> CompletionFor(const ContestState& st) {
    if (st.entry.CallField.empty()) return std::nullopt;
    // The suffix must be equal as a whole: "AB" does not complete to a station whose suffix is
    // "ABC".
    const std::string_view suffix = st.entry.CallField.Sub(1, 3);
    for (int j = 1; j <= st.contest.StationCount; ++j)
        if (st.contest.SuffixTable[j] == suffix) return WithoutTrailingBlanks(st.contest.StationTable[j].Sub(1, 8));
    return std::nullopt;
}

bool IsPlausibleCall(std::string_view call) {
    bool digit = false;
    bool letter = false;
    for (char c : call) {
        digit = digit || (c >= '0' && c <= '9') || c == '?';
        letter = letter || (c >= 'A' && c <= 'Z');
    }
    // "Q1AB" passes and "Q1A" is too short; other characters are not refused here.
    return call.size() >= 4 && digit && letter;
}

}  // namespace talven
