// Bringing a terminal's screen up to date with the screen model: only the cells that
// changed are sent, with the cheapest cursor moves and colour changes, as UTF-8 glyphs
// or, on a terminal without UTF-8, as ASCII with the VT100 line-drawing set.
#pragma once

#include <array>
#include <string>

#include "console/screen_model.h"

namespace talven {

// How the terminal shows the glyphs of code page 437.
enum class GlyphSet { Utf8, Ascii };

class TerminalRenderer {
public:
    // trueColour: the exact VGA colours in 24-bit form; otherwise the 16 ANSI colours.
    explicit TerminalRenderer(bool trueColour, GlyphSet glyphs = GlyphSet::Utf8)
        : trueColour_(trueColour), glyphs_(glyphs) {}

    // What the terminal shows is no longer known (at start, after a resize): the next
    // frame clears it and draws every cell.
    void Invalidate() { known_ = false; }
    // The terminal shows this many of the model's rows (the rest lie below it and are
    // not drawn); what it shows is no longer known.
    void ShowRows(int rows);

    // The bytes that bring the terminal from what it shows to the model, its cursor left
    // where the model's cursor is; empty when nothing changed. Auto-wrap must be off.
    std::string Frame(const ScreenModel& model);

private:
    void MoveTo(std::string& out, int x, int y);
    void SetAttribute(std::string& out, Attribute attr);
    std::string ColourParameters(Attribute attr, bool all) const;
    // The glyph's bytes, with the switch into or out of the line-drawing set that it
    // needs given the set lineDrawing says is in use, which it then updates.
    std::string GlyphBytes(std::uint8_t glyph, bool& lineDrawing) const;

    bool trueColour_;
    GlyphSet glyphs_;
    int rows_ = ScreenModel::Height;
    // The terminal writes from the line-drawing set; only ever within a frame.
    bool lineDrawing_ = false;
    bool known_ = false;
    std::array<std::array<Cell, ScreenModel::Width>, ScreenModel::Height> shown_{};
    // The terminal's cursor, 1-based; 0 where it is not known.
    int cursorX_ = 0;
    int cursorY_ = 0;
    // The colours the terminal writes in; unknown until the first is set.
    bool attrKnown_ = false;
    Attribute attr_{};
};

}  // namespace talven
