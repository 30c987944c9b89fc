// The start-up dialogue.
#include "setup/dialogue.h"

#include "screen/primitives.h"

namespace talven {

void StartUpDialogue(Logger& lg) { ResetScreen(lg.con); }
void CheckFreeMemory(Logger&) {}
void AskOwnCall(Logger&) {}
void AskSentNumber(Logger&) {}

}  // namespace talven
