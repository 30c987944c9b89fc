// The rate meter: the QSOs an hour of the last ten minutes, as a figure and as the bar of
// the current ten-minute block.
#pragma once

#include "console/console.h"
#include "model/state.h"

namespace talven {

// Writes HourlyRate and grows the current block's bar to it, with the axis under the bars.
void DrawRateMeter(Console& con, const ContestState& st);

}  // namespace talven
