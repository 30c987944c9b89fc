// The station line, row 23: the radio's frequency and mode, the keyer's speed and what it
// sends. Drawn only when a radio or a keyer is configured.
#pragma once

#include <string>

#include "console/console.h"
#include "station/station_link.h"

namespace talven {

constexpr int StationRow = 23;

// The line as it reads, without its trailing blanks.
std::string StationLineText(const StationLink& link);
// Writes the line when it differs from what row 23 shows, LightGray on Black; true when
// it did, which leaves row 23's window current.
bool ShowStationLine(Console& con, const StationLink& link);

}  // namespace talven
