// The half-hour tours.
#include "model/tours.h"

namespace talven {

TourBoundary TourBoundaryBetween(int lastHour, int lastMinute, int hour, int minute, bool hourValid) {
    if (hourValid && hour != lastHour) return TourBoundary::NewHour;
    if (minute >= 30 && lastMinute < 30) return TourBoundary::HalfHour;
    return TourBoundary::None;
}

void StartNewTour(ContestState& st) {
    for (int i = 1; i <= st.StationCount; ++i)
        for (int band = 1; band <= BandCount; ++band) st.StationTable[i].Set(BandMarkOffset + band, ' ');
    if (st.TourStats[st.TourIndex].points > 0 && st.TourIndex < TourCount) ++st.TourIndex;
}

}  // namespace talven
