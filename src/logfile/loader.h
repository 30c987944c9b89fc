// Loading the log at start-up: the previous log becomes the backup, is read back QSO by
// QSO with its tours and points re-derived, and is written afresh as the log.
#pragma once

#include <string_view>

#include "core/logger.h"

namespace talven {

void LoadLog(Logger& lg);
// Every count to 0, no station, tour 1, and the station list loaded afresh.
void ResetCounts(Logger& lg);

}  // namespace talven
