// Loading the log at start-up.
#include "logfile/loader.h"

namespace talven {

void LoadLog(Logger&) {}
void ResetCounts(Logger&) {}

}  // namespace talven
