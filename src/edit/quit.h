// Quitting: the prompt, the configuration, the farewell, the score footer, the summary and
// the exports (Cabrillo and ADIF).
#pragma once

#include <string>

#include "console/console.h"
#include "logfile/station_details.h"
#include "model/state.h"
#include "practice/session.h"
#include "sys/folder.h"

namespace talven {

// Asks whether to quit; returns only when the operator declines.
// In a practice, the closing sequence ends with its sheet.
void ConfirmQuit(Console& con, ContestState& st, const Folder& dir, const StationDetails& details,
                 const PracticeSession* practice = nullptr);
// The closing sequence: the configuration, the farewell, the footer, the summary, the
// exports and, in a practice, its sheet; the program ends in it.
[[noreturn]] void CloseDown(Console& con, ContestState& st, const Folder& dir, const StationDetails& details,
                            const PracticeSession* practice);
// The score footer appended to the log; a failure ends the program with the run-time error.
void AppendScoreFooter(ContestState& st, const Folder& dir);
// The contest's summary sheet, written afresh over any older one.
void WriteSummaryFile(ContestState& st, const Folder& dir);
// The Cabrillo and ADIF files from the log as it stands, stamped with the clock's moment;
// why an export was not written, empty when both were.
std::string WriteExportFiles(Console& con, ContestState& st, const Folder& dir, const StationDetails& details);
// The summary sheet's text, 46 lines each ending CR LF.
std::string SummaryText(const ContestState& st);

}  // namespace talven
