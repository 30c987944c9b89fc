// The fewest bytes a terminal needs to be brought from one screen to the next: the model
// against which the program's output per key is weighed.
#pragma once

#include <cstddef>
#include <string>

#include "vt_screen.h"

namespace bench {

// See ModelDescription for the model; the cursor starts where the terminal's is, the pen as
// the terminal's pen stands.
struct LeastBytes {
    long cells = 0, colour_changes = 0, cursor_moves = 0;
    long bytes = 0;
};

LeastBytes Least(const Grid& before, const Grid& after);
// Whether a terminal showing `a` would look the same showing `b`.
bool LooksAlike(const Cell& a, const Cell& b);
std::string ModelDescription();

}  // namespace bench
