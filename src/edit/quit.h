// Quitting: the prompt, the configuration, the farewell, the score footer, the summary and
// the exports (Cabrillo and ADIF).
#pragma once

#include <string>

#include "core/logger.h"
#include "logfile/station_details.h"

namespace talven {

// Asks whether to quit; returns only when the operator declines.
void ConfirmQuit(Logger& lg);
// The score footer appended to the log; a failure ends the program with the run-time error.
void AppendScoreFooter(Logger& lg);
// The contest's summary sheet, written afresh over any older one.
void WriteSummaryFile(Logger& lg);
// The Cabrillo and ADIF files from the log as it stands, stamped with the clock's moment;
// why an export was not written, empty when both were.
std::string WriteExportFiles(Logger& lg, const StationDetails& details);
// The summary sheet's text, 46 lines each ending CR LF.
std::string SummaryText(const ContestState& st);

}  // namespace talven
