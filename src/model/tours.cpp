// The half-hour tours.
#include "model/tours.h"

namespace talven {

// Finds where one half-hour tour ends and moves the contest on to the next. ReplayTour asks for
// the boundary since the last time seen, calls StartNewTour if there is one, then remembers the
// new time.
TourBoundary TourBoundaryBetween(int lastHour, int lastMinute, int hour, int minute, bool hourValid) {
    if (hourValid && hour != lastHour) return TourBoundary::NewHour;
    // With lastMinute 29, minute 31 crosses the half-hour; with lastMinute 31, minute 45 does not.
    if (minute >= 30 && lastMinute < 30) return TourBoundary::HalfHour;
    return TourBoundary::None;
}

void StartNewTour(ContestState& st) {
    for (int i = 1; i <= st.contest.StationCount; ++i)
        for (int band = 1; band <= BandCount; ++band) st.contest.StationTable[i].Set(BandMarkOffset + band, ' ');
    if (st.contest.TourStats[st.contest.TourIndex].points > 0 && st.contest.TourIndex < TourCount)
        ++st.contest.TourIndex;
}

void ReplayTour(ContestState& st, TourReplay& replay, const Qso& qso) {
    if (qso.time.size() < TimeColumn::Minute.start + TimeColumn::Minute.width - 1) return;
    const QsoMinute at = MinuteOf(qso);
    const TourBoundary boundary =
        TourBoundaryBetween(replay.lastHour, replay.lastMinute, at.hour, at.minute, at.hourValid);
    // NewHour comes only with a readable hour, so lastHour keeps the last good one.
    if (boundary == TourBoundary::NewHour) replay.lastHour = at.hour;
    if (boundary != TourBoundary::None) StartNewTour(st);
    replay.lastMinute = at.minute;
    replay.found = true;
    replay.hour = at.hour;
    replay.minute = at.minute;
}

}  // namespace talven
