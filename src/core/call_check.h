// Checking the call as it is typed, completing a typed suffix, and testing a call before
// it is logged: the rules applied to the state, and what they show.
#pragma once

#include "console/console.h"
#include "model/state.h"
#include "sys/folder.h"

namespace talven {

// Lists in the side panel the stations whose call contains CallField, and flags an exact
// duplicate on the current band (DupeFlag) with " DUPE " and its earlier QSO.
void CheckPartialCall(Console& con, ContestState& st);
// Replaces a typed suffix (its first three characters) by the call of the first station
// with that suffix, and checks the call again.
void CompleteCall(Console& con, ContestState& st);
// True when the call in CallField may be logged; otherwise beeps and shows "CALL?".
bool CheckCallSign(Console& con, ContestState& st);

}  // namespace talven
