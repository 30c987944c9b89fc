// The duplicate and point rule: one point per station, band and tour.
#pragma once

#include <string>
#include <string_view>

#include "model/state.h"

namespace talven {

// Looks up the station of call (its first eight characters) in StationTable, inserting it in its sorted place when new, and applies the rule
// on band: a station that already scored there in this tour makes the QSO a duplicate
// (DupeFlag 1, pointMark "-", nothing counted); otherwise it is marked, pointMark is "1"
// and a point goes to the band, the current tour and the total.
//
// A new station with the table full is not stored; its QSO scores, and later QSOs with it
// cannot be told from new ones: they score too.
void RecordStation(ContestState& st, std::string_view call, int band, char& pointMark);

// The station key of a call: its first eight characters, blank-padded; a ninth character
// plays no part in finding or marking a station.
inline std::string StationKey(std::string_view call) { return Fitted(call.substr(0, 8), 8); }

// The point mark RecordStation will give a QSO with call on band, found without changing
// anything, so that its log line can be on disk before the QSO is counted.
char PointMarkFor(const ContestState& st, std::string_view call, int band);
// A QSO with call on band now would be a duplicate: the station scored there in this tour.
bool IsDuplicate(const ContestState& st, std::string_view call, int band);

// Whether StationTable holds the station of call (its first eight characters).
bool IsKnownStation(const ContestState& st, std::string_view call);

}  // namespace talven
