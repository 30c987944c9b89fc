// The " NEW TOUR" banner.
#include "screen/tour_banner.h"

#include "screen/entry_fields.h"
#include "screen/primitives.h"

namespace talven {

void ShowTourBanner(Console& con, const ContestState& st) {
    OpenPane(con, 46, StatusRow, 55, StatusRow, Red, White);
    con.WriteText(" NEW TOUR");
    con.SetBackColour(LightGray);
    con.SetTextColour(Blue);
    ReturnToActiveField(con, st);
}

void ClearTourBanner(Console& con) {
    con.SetWindow(46, StatusRow, 55, StatusRow);
    con.ClearWindow();
}

}  // namespace talven
