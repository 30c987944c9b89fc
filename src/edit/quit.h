// Quitting: the prompt, the configuration, the farewell, the score footer and the summary.
#pragma once

#include <string>

#include "core/logger.h"

namespace talven {

// Asks whether to quit; returns only when the operator declines.
void ConfirmQuit(Logger& lg);
void AppendScoreFooter(Logger& lg);
void WriteSummaryFile(Logger& lg);

}  // namespace talven
