// The contest screen: title, rate meter labels, band and tour boxes, log box and status
// line, and the counters and last QSOs drawn into it.
#pragma once

#include "core/logger.h"

namespace talven {

// Paints the whole main screen; leaves the status line current, Blue on LightGray.
void DrawMainScreen(Logger& lg);
// Every tour's counters up to the current one, in the tour box; the rows of later tours
// are blank, whatever they showed before.
void ShowTourCounters(Logger& lg);
// The band rows with the current one highlighted, the current tour's row and the totals.
void ShowCounters(Logger& lg);
// The last six QSOs in memory, the newest on row 20.
void ShowLastQsos(Logger& lg);

}  // namespace talven
