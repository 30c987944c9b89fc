// Quick corrections from the main screen: deleting the last QSO and overtyping the number
// to send.
#pragma once

#include "console/console.h"
#include "logfile/station_details.h"
#include "model/state.h"
#include "practice/session.h"
#include "sys/folder.h"

namespace talven {

// Removes the QSO logged last and rebuilds the log and the counts without it.
void DeleteLastQso(Console& con, ContestState& st, const Folder& dir);
// Overtypes the four characters of SentNumber in the status line.
void EditSentNumber(Console& con, ContestState& st, const Folder& dir, const StationDetails& details,
                    const PracticeSession* practice = nullptr);
// Blanks the banner place of the status line after a rebuild.
void ClearStatusBanner(Console& con, ContestState& st);

}  // namespace talven
