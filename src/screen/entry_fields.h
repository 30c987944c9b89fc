// The two entry fields of the status line and the places around them.
#pragma once

#include "console/console.h"
#include "model/state.h"

namespace talven {

// Windows of the status line (screen columns of row 21).
constexpr int StatusRow = 21;
constexpr int CallFieldX1 = 21, CallFieldX2 = 29;
constexpr int NumberFieldX1 = 40, NumberFieldX2 = 46;

// Opens the active field's window and puts the cursor back at FieldCursor.
void ReturnToActiveField(Console& con, const ContestState& st);
// Blanks the side panel (columns 58-80, rows 2-20) in Blue; the background stays Blue.
void BlankSidePanel(Console& con);

}  // namespace talven
