// The contest screen: title, rate meter labels, band and tour boxes, log box and status
// line, and the counters and last QSOs drawn into it.
#pragma once

#include "console/console.h"
#include "model/state.h"

namespace talven {

// Paints the whole main screen, the status line with HourText and MinuteText; leaves the
// status line current, Blue on LightGray.
void DrawMainScreen(Console& con, const ContestState& st);
// Every tour's counters up to the current one, in the tour box; the rows of later tours
// are blank, whatever they showed before.
void ShowTourCounters(Console& con, const ContestState& st);
// The band rows with the current one highlighted, the current tour's row and the totals.
void ShowCounters(Console& con, const ContestState& st);
// The last six QSOs in memory, the newest on row 20.
void ShowLastQsos(Console& con, const ContestState& st);

// Columns 10-57 of the log box's bottom edge, after the quit prompt or a note covered
// them; the active entry field's window is current again.
void RedrawLogBoxEdge(Console& con, const ContestState& st);

// "Rewriting CALL Log..." in the log box's pane, while the log is written afresh.
void ShowRewriting(Console& con, const ContestState& st);

}  // namespace talven
