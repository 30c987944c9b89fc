// The " NEW TOUR" banner in the status line's alert area.
#pragma once

#include "console/console.h"
#include "model/state.h"

namespace talven {

// Shows the banner and goes back to the active field.
void ShowTourBanner(Console& con, const ContestState& st);
// Clears the alert area that the banner held.
void ClearTourBanner(Console& con);

}  // namespace talven
