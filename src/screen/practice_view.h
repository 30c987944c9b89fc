// What a practice adds to the screen: row 24, the stations as they were heard, and the
// practice sheet at the end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "practice/heard_layout.h"

namespace talven {

constexpr int HeardRow = 24;
// The background of the QSO in progress, at the start of row 24: the entry line's blue.
constexpr int HeardQsoBack = Blue;

// Writes row 24 when it differs from what the row shows, each caller's characters in the
// colour of his voice, on the QSO's blue where they belong to the QSO in progress, on
// Black elsewhere, the blanks between LightGray; true when it did, which leaves row 24's
// window current.
bool ShowHeardLine(Console& con, const std::vector<HeardCell>& cells);
// The colour of a caller's voice on row 24.
int HeardTextColour(int voice);
// The sheet on a cleared screen, LightGray on Black, as much as fits above row 24 (the
// operator's figures kept in sight), which names the file that holds all of it and asks
// for a key, White.
void ShowPracticeSheet(Console& con, const std::vector<std::string>& lines, std::string_view fileName);

}  // namespace talven
