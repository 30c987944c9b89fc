// Returning to the entry fields after drawing elsewhere.
#include "screen/entry_fields.h"

#include "screen/areas.h"

namespace talven {

// Puts the window and cursor back in the entry field in use, and blanks the side panel.
void ReturnToActiveField(Console& con, const ContestState& st) {
    if (st.entry.ActiveField == 1) {
        con.SetWindow(CallFieldX1, StatusRow, CallFieldX2, StatusRow);
    } else {
        con.SetWindow(NumberFieldX1, StatusRow, NumberFieldX2, StatusRow);
    }
    // Counted within the window just set: FieldCursor 3 in the call field is screen column 23.
    con.MoveCursor(st.entry.FieldCursor, 1);
}

void BlankSidePanel(Console& con) {
    con.SetBackColour(Blue);
    SetWindow(con, SidePanel);
    con.ClearWindow();
}

}  // namespace talven
