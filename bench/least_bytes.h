// The fewest bytes a terminal needs to be brought from one screen to the next: the model
// against which the program's output per key is weighed.
#pragma once

#include <cstddef>
#include <string>

#include "vt_screen.h"

namespace bench {

// The model: the changed cells are sent row by row, left to right; each run of adjacent
// changed cells costs one cursor move (ESC [ row ; col H) and each cell its glyph's UTF-8
// bytes; wherever a cell's colours differ from the pen the previous cell left, the shortest
// SGR that changes only what differs (or resets and sets, if shorter) is sent; a last
// cursor move is counted when the cursor must end elsewhere than after the last cell.
// Frame markers, cursor hiding and mode changes are not part of the least.
struct LeastBytes {
    long cells = 0, runs = 0, colour_changes = 0, cursor_moves = 0;
    long bytes = 0;
};

LeastBytes Least(const Grid& before, const Grid& after);
std::string ModelDescription();

}  // namespace bench
