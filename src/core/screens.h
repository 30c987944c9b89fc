// The flow's screens that draw from the state and change it together: the main screen
// with the clock texts it is drawn with, and the rewrite of the log with its message.
#pragma once

#include "core/logger.h"
#include "logfile/rewrite.h"

namespace talven {

// Reads the clock into HourText and MinuteText and paints the whole main screen with them.
void DrawMainScreen(Logger& lg);
// Shows "Rewriting CALL Log..." in the current pane and writes the log afresh from memory.
HourMinute RewriteLog(Logger& lg);

}  // namespace talven
