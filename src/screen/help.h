// The help panel and the plausibility test of a call.
#pragma once

#include "core/logger.h"

namespace talven {

// Draws the list of command keys in the side panel.
void ShowHelp(Logger& lg);
// True when the call in CallField may be logged; otherwise beeps and shows "CALL?".
bool CheckCallSign(Logger& lg);

}  // namespace talven
