// Rewriting the log from the QSO lines in memory after an edit or a deletion.
#pragma once

#include <string>

#include "model/state.h"
#include "sys/folder.h"

namespace talven {

struct HourMinute {
    int hour = 0;
    int minute = 0;
    bool found = false;  // false when no QSO line was there to give a time
};

// Rebuilds the counts, the station marks and the tours from memory and writes the log
// afresh; returns the time of the last QSO line.
//
// The QSOs logged while the store was full have only their log lines; they are counted
// and written after the stored ones, as the next start-up would count them. A place
// freed in the store first goes to the oldest of them, so that the store always holds
// the log's first QSOs and the lines without a place its last ones.
HourMinute RewriteLog(ContestState& st, const Folder& dir);

// The log line of a QSO in memory as a rewrite writes it, with the point mark its line holds.
std::string LogLineOfStored(const ContestState& st, const StoredQso& qso);

}  // namespace talven
