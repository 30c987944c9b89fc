// Checking the call as it is typed: known stations that contain it, worked ones marked,
// the duplicate alert, and completion of a typed suffix.
#pragma once

#include "core/logger.h"

namespace talven {

// Lists in the side panel the stations whose call contains CallField, and flags an exact
// duplicate on the current band with " DUPE " and its earlier QSO.
void CheckPartialCall(Logger& lg);
// Replaces a typed suffix (its first three characters) by the call of the first station
// with that suffix; the call field's window must be current.
void CompleteCall(Logger& lg);

}  // namespace talven
