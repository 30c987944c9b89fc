// The start-up dialogue: memory check, own call, loading the log, number to send.
#pragma once

#include <cstdint>

#include "core/logger.h"

namespace talven {

void StartUpDialogue(Logger& lg);
void CheckFreeMemory(Logger& lg);
void AskOwnCall(Logger& lg);
void AskSentNumber(Logger& lg);
// Loads the log of the own call (see the loader), telling on the start-up screen how it
// is read and asking to go on when there is none.
void LoadLog(Logger& lg);

}  // namespace talven
