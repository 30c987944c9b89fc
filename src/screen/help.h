// The help panel and the alert of an implausible call.
#pragma once

#include "console/console.h"
#include "model/state.h"

namespace talven {

// Draws the list of command keys in the side panel.
void ShowHelp(Console& con, const ContestState& st);
// Beeps and shows "CALL?" in the alert area, back in the active field.
void ShowCallAlert(Console& con, const ContestState& st);

}  // namespace talven
