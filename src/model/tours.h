// The half-hour tours: where one ends, and what a new one wipes.
#pragma once

#include "model/state.h"

namespace talven {

// Wipes every band mark, so that each station may score again on every band, and moves
// TourIndex on after a tour that scored (the last tour takes all that follow it).
void StartNewTour(ContestState& st);

}  // namespace talven
