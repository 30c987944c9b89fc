// The list of expected stations that seeds the call check.
#pragma once

#include "model/state.h"
#include "sys/folder.h"

namespace talven {

constexpr const char* StationListFileName = "Talven.lst";

// Fills StationTable and SuffixTable from the list, sorted; expects StationCount 0. A
// byte-order mark before the first line is skipped; an entry with a character no call has
// is left out and counted in StationsLeftOut.
void LoadStationList(ContestState& st, const Folder& dir);

}  // namespace talven
