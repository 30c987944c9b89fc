// The start-up dialogue: memory check, own call, loading the log, number to send.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "model/state.h"
#include "sys/folder.h"
#include "sys/memory.h"

namespace talven {

void StartUpDialogue(Console& con, ContestState& st, const Folder& dir, MemoryGauge& mem);
void CheckFreeMemory(Console& con, ContestState& st, MemoryGauge& mem);
void AskOwnCall(Console& con, ContestState& st, const Folder& dir);
void AskSentNumber(Console& con, ContestState& st);
// Loads the log of the own call (see the loader), telling on the start-up screen how it
// is read and asking to go on when there is none.
void LoadLog(Console& con, ContestState& st, const Folder& dir);

}  // namespace talven
