// Checking the call as it is typed, completing a typed suffix, and testing a call before
// it is logged: the rules applied to the state, and what they show.
#pragma once

#include "core/logger.h"

namespace talven {

// Lists in the side panel the stations whose call contains CallField, and flags an exact
// duplicate on the current band (DupeFlag) with " DUPE " and its earlier QSO.
void CheckPartialCall(Logger& lg);
// Replaces a typed suffix (its first three characters) by the call of the first station
// with that suffix, and checks the call again.
void CompleteCall(Logger& lg);
// True when the call in CallField may be logged; otherwise beeps and shows "CALL?".
bool CheckCallSign(Logger& lg);

}  // namespace talven
