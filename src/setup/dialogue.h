// The start-up dialogue: memory check, own call, loading the log, number to send.
#pragma once

#include <cstdint>

#include "core/logger.h"

namespace talven {

void StartUpDialogue(Logger& lg);
void CheckFreeMemory(Logger& lg);
void AskOwnCall(Logger& lg);
void AskSentNumber(Logger& lg);

}  // namespace talven
