// The text screen model: window, cursor, colour, wrap and scroll rules.
#include "console/screen_model.h"

#include <string>

namespace talven {

// Writes glyphs into a grid of cells through a window, at a cursor counted from 1 inside that
// window. WriteText and WriteNumber end in WriteChar, which moves on through NewLine and, at the
// bottom row, ScrollUp. SetWindow puts the cursor back at (1,1), so it stays inside the window and
// cells outside are left untouched.
ScreenModel::ScreenModel() = default;

void ScreenModel::SetWindow(int x1, int y1, int x2, int y2) {
    if (x1 < 1 || x1 > x2 || x2 > Width || y1 < 1 || y1 > y2 || y2 > Height) return;
    window_ = Rect{x1, y1, x2, y2};
    cursorX_ = 1;
    cursorY_ = 1;
}

void ScreenModel::MoveCursor(int x, int y) {
    if (x < 1 || x > window_.width() || y < 1 || y > window_.height()) return;
    cursorX_ = x;
    cursorY_ = y;
}

void ScreenModel::SetTextColour(int colour) {
    int text = colour & 0x0F;
    bool blink = colour > 15;
    // The mask 0x70 keeps the background and drops the old blink bit: colour 20 over background 1
    // gives 0x94.
    attr_.value = static_cast<std::uint8_t>((attr_.value & 0x70) | text | (blink ? 0x80 : 0));
}

void ScreenModel::SetBackColour(int colour) {
    attr_.value = static_cast<std::uint8_t>((attr_.value & 0x8F) | ((colour & 0x07) << 4));
}

void ScreenModel::BlankRow(int windowRow) {
    // Both numbers count from 1, hence the 2: row 1 of a window with y1 = 5 is index 4.
    auto& row = cells_[window_.y1 + windowRow - 2];
    for (int x = window_.x1; x <= window_.x2; ++x) row[x - 1] = Cell{' ', attr_};
}

void ScreenModel::ClearWindow() {
    for (int y = 1; y <= window_.height(); ++y) BlankRow(y);
    cursorX_ = 1;
    cursorY_ = 1;
}

void ScreenModel::ScrollUp() {
    // Runs from the top down, so each row is copied before it is overwritten; cells_[y] is the row
    // below screen row y.
    for (int y = window_.y1; y < window_.y2; ++y)
        for (int x = window_.x1; x <= window_.x2; ++x) cells_[y - 1][x - 1] = cells_[y][x - 1];
    BlankRow(window_.height());
}

void ScreenModel::NewLine() {
    cursorX_ = 1;
    if (cursorY_ < window_.height()) {
        ++cursorY_;
    } else {
        ScrollUp();
    }
}

void ScreenModel::WriteChar(std::uint8_t glyph) {
    cells_[ScreenCursorY() - 1][ScreenCursorX() - 1] = Cell{glyph, attr_};
    if (cursorX_ < window_.width()) {
        ++cursorX_;
    } else {
        NewLine();
    }
}

void ScreenModel::WriteText(std::string_view text, int width) {
    // A number or text shorter than width stands at the right of its width.
    for (int pad = width - static_cast<int>(text.size()); pad > 0; --pad) WriteChar(' ');
    for (char c : text) WriteChar(static_cast<std::uint8_t>(c));
}

void ScreenModel::WriteNumber(long value, int width) { WriteText(std::to_string(value), width); }

std::string ScreenModel::RowText(int y, int x1, int x2) const {
    std::string out;
    for (int x = x1; x <= x2; ++x) out.push_back(static_cast<char>(At(x, y).glyph));
    return out;
}

}  // namespace talven
