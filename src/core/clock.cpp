// The contest clock, tours and rate meter.
#include "core/clock.h"

namespace talven {

void ClockTick(Logger&) {}
void StartNewTour(Logger&, bool) {}
void DrawRateGraph(Logger&) {}
void UpdateDate(Logger&) {}

}  // namespace talven
