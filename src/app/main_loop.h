// The program's start-up sequence and its never-ending main loop.
#pragma once

#include "app/logger.h"

namespace talven {

// Starts the logger on its console and runs it; ends only by ProgramExit.
[[noreturn]] void RunProgram(Logger& lg);
// One pass of the main loop: prepare the entry line, read keys until a handler sets
// LoopState, and log the QSO when it asks for that.
void EntryCycle(Logger& lg);
// The first step of every cycle: the refresh after a QSO, and the empty entry line.
void PrepareEntry(Logger& lg);

}  // namespace talven
