// The notice shown instead of the screen on a terminal too small for it: the size needed
// and the size there is, wrapped to the terminal's width.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talven {

struct TerminalSize {
    int columns = 0;
    int rows = 0;
};

// The notice's text as one line.
std::string TooSmallNoticeText(TerminalSize needed, TerminalSize actual);
// The text broken into lines of at most width characters, between words where it can,
// a word longer than a line cut.
std::vector<std::string> WrapToWidth(std::string_view text, int width);

}  // namespace talven
