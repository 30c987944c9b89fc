// The quit prompt and the closing sequence.
#include "edit/quit.h"

namespace talven {

void ConfirmQuit(Logger&) {}
void AppendScoreFooter(Logger&) {}
void WriteSummaryFile(Logger&) {}

}  // namespace talven
