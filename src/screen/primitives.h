// Drawing primitives on the console: panes, frames, label boxes, and the one-line editor.
#pragma once

#include <string_view>

#include "console/console.h"
#include "model/text.h"

namespace talven {

// Frame characters: double top and left edges, single right and bottom edges.
constexpr std::uint8_t FrameTopLeft = 201, FrameTop = 205, FrameTopRight = 184, FrameLeft = 186, FrameRight = 179,
                       FrameBottomLeft = 211, FrameBottom = 196, FrameBottomRight = 217;

// The rectangle becomes the window, in these colours, cleared, cursor at its (1,1).
void OpenPane(Console& con, int x1, int y1, int x2, int y2, int background, int text);
// The whole screen, light gray on black, blank.
void ResetScreen(Console& con);
// A box outline with corners at window-relative (x1,y1) and (x2,y2); the inside is not
// touched. Later frames win where frames share a line.
void DrawFrame(Console& con, int x1, int y1, int x2, int y2, int colour);
// A blank three-row box inside the rectangle that starts at (x, y), white text.
void OpenBox(Console& con, int x, int y, int width, int background);
// A box with a label of at most 9 characters on its first row; the box stays current.
void LabelBox(Console& con, std::string_view label, int x, int y, int labelColour, int background);
// Edits value in a one-row field at screen (x, y); returns on Enter with a non-empty text.
// Alt+X ends the program.
void EditLine(Console& con, int x, int y, int maxLength, int background, int text, Text<9>& value);

// Reads a key and, for an extended key, its scan code: returns the character, or 0 with
// scan set.
std::uint8_t ReadKey(Console& con, std::uint8_t& scan);
// The short beep that says a typed text is refused.
void Beep(Console& con);
// Lower-case letters as capitals.
std::uint8_t UpperCase(std::uint8_t key);

}  // namespace talven
