// The half-hour tours: where one ends, and what a new one wipes.
#pragma once

#include "model/qso.h"
#include "model/state.h"

namespace talven {

// What lies between the last time seen and a new one: a tour ends at every change of the
// hour and at every passage of minute 30.
enum class TourBoundary { None, NewHour, HalfHour };

// The boundary between lastHour:lastMinute and hour:minute. A new hour is reported before a
// half-hour, and only one of them: one change of hour is one new tour, however many
// boundaries it jumps, unless the caller asks again once it has taken the new hour over.
// An hour that could not be read (hourValid false) changes nothing.
TourBoundary TourBoundaryBetween(int lastHour, int lastMinute, int hour, int minute, bool hourValid = true);

// Wipes every band mark, so that each station may score again on every band, and moves
// TourIndex on after a tour that scored (the last tour takes all that follow it).
void StartNewTour(ContestState& st);

// The tours of a log replayed QSO by QSO, as the log is read back or written afresh.
struct TourReplay {
    // No time seen yet: the first QSO's hour is a new one.
    int lastHour = 25;
    int lastMinute = 60;
    // The time of the last QSO replayed, whether its hour could be read or not.
    bool found = false;
    int hour = 0;
    int minute = 0;
};

// Replays the time of one QSO: a tour boundary since the QSO before starts a new tour. A
// QSO whose line ended before its time changes nothing.
void ReplayTour(ContestState& st, TourReplay& replay, const Qso& qso);

}  // namespace talven
