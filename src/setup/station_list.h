// The list of expected stations that seeds the call check.
#pragma once

#include "core/logger.h"

namespace talven {

constexpr const char* StationListFileName = "Talven.lst";

// Fills StationTable and SuffixTable from the list, sorted; expects StationCount 0.
void LoadStationList(Logger& lg);

}  // namespace talven
