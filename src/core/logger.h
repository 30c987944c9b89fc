// The running logger: the contest state and the console, folder and memory it works through.
#pragma once

#include "model/state.h"
#include "console/console.h"
#include "sys/folder.h"
#include "sys/memory.h"

namespace talven {

struct Logger {
    Logger(Console& console, Folder& folder, MemoryGauge& memory) : con(console), dir(folder), mem(memory) {}

    ContestState st;
    Console& con;
    Folder& dir;
    MemoryGauge& mem;
};

}  // namespace talven
