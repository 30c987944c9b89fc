// The five-line log editor over the QSO lines in memory.
#pragma once

#include <string>

#include "core/logger.h"

namespace talven {

void EditLog(Logger& lg);
// Cuts the next blank-separated word (at most 9 characters) from the front of line.
std::string CutWord(std::string& line);

}  // namespace talven
