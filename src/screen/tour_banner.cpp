// The " NEW TOUR" banner.
#include "screen/tour_banner.h"

#include "screen/areas.h"
#include "screen/entry_fields.h"
#include "screen/primitives.h"

namespace talven {

// Showing the banner hands the colours and cursor back to the entry field, while clearing it
// leaves the console window set to the banner area.
void ShowTourBanner(Console& con, const ContestState& st) {
    OpenPane(con, TourBannerArea, Red, White);
    con.WriteText(" NEW TOUR");
    con.SetBackColour(LightGray);
    con.SetTextColour(Blue);
    ReturnToActiveField(con, st);
}

void ClearTourBanner(Console& con) {
    SetWindow(con, TourBannerArea);
    con.ClearWindow();
}

}  // namespace talven
