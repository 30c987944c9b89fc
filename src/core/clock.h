// The contest clock: time in the status line, tours at every full and half hour, the date,
// and the rate meter.
#pragma once

#include <string_view>

#include "console/console.h"
#include "model/state.h"
#include "sys/folder.h"

namespace talven {

// Reads the clock and redraws what changed; starts tours at their boundaries.
void ClockTick(Console& con, ContestState& st);
// Wipes every band mark and moves TourIndex on after a tour that scored; with showBanner,
// " NEW TOUR" stands in the status line until the next QSO.
void StartNewTour(Console& con, ContestState& st, bool showBanner);
// HourlyRate from the last ten minutes, as a figure and as the current block's bar.
void DrawRateGraph(Console& con, ContestState& st);
// ContestYear and DateText from the clock's date.
void UpdateDate(Console& con, ContestState& st);
// HourText and MinuteText from the clock, as the status line is first drawn with them.
void ReadClockTexts(Console& con, ContestState& st);

}  // namespace talven
