// The flow's screens that draw from the state and change it together: the main screen
// with the clock texts it is drawn with, and the rewrite of the log with its message.
#pragma once

#include "console/console.h"
#include "logfile/rewrite.h"
#include "model/state.h"
#include "sys/folder.h"

namespace talven {

// Reads the clock into HourText and MinuteText and paints the whole main screen with them.
void ShowMainScreen(Console& con, ContestState& st);
// Shows "Rewriting CALL Log..." in the current pane and writes the log afresh from memory.
HourMinute RewriteLog(Console& con, ContestState& st, const Folder& dir);

}  // namespace talven
