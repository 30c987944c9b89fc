// The help panel and the call alert.
#include "screen/help.h"

namespace talven {

void ShowHelp(Logger&) {}
bool CheckCallSign(Logger&) { return false; }

}  // namespace talven
