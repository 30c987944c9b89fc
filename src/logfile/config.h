// The configuration file: own call, band and number sent, kept between runs.
#pragma once

#include "model/state.h"
#include "sys/folder.h"

namespace talven {

constexpr const char* ConfigFileName = "Talven.ini";

void ReadConfig(ContestState& st, const Folder& dir);
void WriteConfig(ContestState& st, const Folder& dir);

}  // namespace talven
