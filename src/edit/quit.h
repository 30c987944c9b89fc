// Quitting: the prompt, the configuration, the farewell, the score footer, the summary and
// the exports (Cabrillo and ADIF).
#pragma once

#include <string>

#include "console/console.h"
#include "logfile/station_details.h"
#include "model/state.h"
#include "sys/folder.h"

namespace talven {

// Asks whether to quit; returns only when the operator declines.
void ConfirmQuit(Console& con, ContestState& st, const Folder& dir, const StationDetails& details);
// The score footer appended to the log; a failure ends the program with the run-time error.
void AppendScoreFooter(ContestState& st, const Folder& dir);
// The contest's summary sheet, written afresh over any older one.
void WriteSummaryFile(ContestState& st, const Folder& dir);
// The Cabrillo and ADIF files from the log as it stands, stamped with the clock's moment.
void WriteExportFiles(Console& con, ContestState& st, const Folder& dir, const StationDetails& details);
// The summary sheet's text, 46 lines each ending CR LF.
std::string SummaryText(const ContestState& st);

}  // namespace talven
