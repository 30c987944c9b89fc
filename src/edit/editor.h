// The five-line log editor over the QSO lines in memory.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "model/state.h"
#include "sys/folder.h"

namespace talven {

void EditLog(Console& con, ContestState& st, const Folder& dir);
// Cuts the next blank-separated word (at most 9 characters) from the front of line.
std::string CutWord(std::string& line);
// A time word as typed, made into five characters hh:mm: 1234 gives 12:34, 934 gives
// "93:4 " and an empty word "00:0 ".
std::string NormaliseTime(std::string_view word);

}  // namespace talven
