// Rewriting the log from memory.
#include "logfile/rewrite.h"

namespace talven {

HourMinute RewriteLog(Logger&) { return {}; }

}  // namespace talven
