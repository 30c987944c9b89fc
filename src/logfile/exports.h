// The exports of the log, the Cabrillo and the ADIF file: written at quit, and from a log
// file on its own, without a terminal.
#pragma once

#include <string>
#include <vector>

#include "logfile/station_details.h"
#include "model/calendar.h"
#include "model/state.h"
#include "sys/folder.h"

namespace talven {

// Reads the log as it stands, once, and writes from it the Cabrillo file and then the
// ADIF file, each afresh over any older one that is not read-only. A log that cannot be
// read ends the program with the run-time error; an export that cannot be written is
// left, the other written all the same: the result says why, empty when both were.
// The files are stamped with the moment given (UT).
std::string WriteExportFiles(const ContestState& st, const Folder& dir, const StationDetails& details,
                             const CalendarDay& date, const ClockTime& time);

struct ExportResult {
    std::vector<std::string> written;  // the paths of the files written, in that order
    std::string error;                 // empty when both were written
    // A running talven holds the log's folder: error says so as it stands, without the
    // program's name before it, and nothing is written.
    bool folderHeld = false;
};

// The Cabrillo and ADIF files of the log file at logPath (a log or a backup, in any
// folder), written beside it under the names the own call of its header gives; stamped,
// and QSO lines before any dated one dated, with the moment given (UT). Where those are
// the exports of the log beside it (logPath is not that log, the backup say), or where
// one would be logPath itself, they are named after logPath instead: logPath followed by
// ".cbr" and ".adi". A file that is not a log, or that cannot be read, writes nothing;
// nor does a log whose folder a running talven holds, which writes the same files under
// the same temporary names: the folder is held for the export's time, as the program holds it.
ExportResult ExportLogFile(const std::string& logPath, const StationDetails& details, const CalendarDay& date,
                           const ClockTime& time);

}  // namespace talven
