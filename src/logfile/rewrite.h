// Rewriting the log from the QSO lines in memory after an edit or a deletion.
#pragma once

#include "core/logger.h"

namespace talven {

struct HourMinute {
    int hour = 0;
    int minute = 0;
    bool found = false;  // false when no QSO line was there to give a time
};

// Rebuilds the counts, the station marks and the tours from memory and writes the log
// afresh; returns the time of the last QSO line.
HourMinute RewriteLog(Logger& lg);

}  // namespace talven
