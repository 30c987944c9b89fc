// The flow's screens that draw from the state and change it together.
#include "core/screens.h"

#include "core/clock.h"
#include "screen/main_screen.h"

namespace talven {

void ShowMainScreen(Console& con, ContestState& st) {
    ReadClockTexts(con, st);
    DrawMainScreen(con, st);
}

HourMinute RewriteLog(Console& con, ContestState& st, const Folder& dir) {
    ShowRewriting(con, st);
    return RewriteLog(st, dir);
}

}  // namespace talven
