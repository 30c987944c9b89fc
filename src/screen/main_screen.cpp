// The contest screen and its counters.
#include "screen/main_screen.h"

namespace talven {

void DrawMainScreen(Logger&) {}
void ShowCounters(Logger&) {}
void ShowLastQsos(Logger&) {}

}  // namespace talven
