// What a practice adds to the screen: row 24, the stations as they were heard, and the
// practice sheet at the end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace talven {

constexpr int HeardRow = 24;

// Writes the heard text on row 24, White on Black, when it differs from what the row
// shows; true when it did, which leaves row 24's window current.
bool ShowHeardLine(Console& con, std::string_view heard);
// The sheet on a cleared screen, LightGray on Black, as far as it fits above row 24,
// which names the file that holds all of it and asks for a key, White.
void ShowPracticeSheet(Console& con, const std::vector<std::string>& lines, std::string_view fileName);

}  // namespace talven
