// Returning to the entry fields after drawing elsewhere.
#include "core/entry_fields.h"

namespace talven {

void ReturnToActiveField(Logger& lg) {
    if (lg.st.ActiveField == 1) {
        lg.con.SetWindow(CallFieldX1, StatusRow, CallFieldX2, StatusRow);
    } else {
        lg.con.SetWindow(NumberFieldX1, StatusRow, NumberFieldX2, StatusRow);
    }
    lg.con.MoveCursor(lg.st.FieldCursor, 1);
}

void BlankSidePanel(Logger& lg) {
    lg.con.SetBackColour(Blue);
    lg.con.SetWindow(58, 2, 80, 20);
    lg.con.ClearWindow();
}

}  // namespace talven
