// The flow's screens that draw from the state and change it together.
#include "core/screens.h"

#include "core/clock.h"
#include "screen/main_screen.h"

namespace talven {

void DrawMainScreen(Logger& lg) {
    ReadClockTexts(lg);
    DrawMainScreen(lg.con, lg.st);
}

HourMinute RewriteLog(Logger& lg) {
    ShowRewriting(lg.con, lg.st);
    return RewriteLog(lg.st, lg.dir);
}

}  // namespace talven
