// The 80x25 colour text screen in memory, with a window, a cursor and the current colours.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace talven {

// Colour numbers of the text screen.
enum Colour : int {
    Black = 0,
    Blue = 1,
    Green = 2,
    Cyan = 3,
    Red = 4,
    Magenta = 5,
    Brown = 6,
    LightGray = 7,
    DarkGray = 8,
    LightBlue = 9,
    LightGreen = 10,
    LightCyan = 11,
    LightRed = 12,
    LightMagenta = 13,
    Yellow = 14,
    White = 15,
};
constexpr int BlinkColour = 16;  // added to a text colour, it blinks

// An attribute byte: text colour in bits 0-3, background in bits 4-6, blink in bit 7.
struct Attribute {
    std::uint8_t value = LightGray;
    int text() const { return value & 0x0F; }
    int back() const { return (value >> 4) & 0x07; }
    bool blink() const { return (value & 0x80) != 0; }
    friend bool operator==(Attribute, Attribute) = default;
};

struct Cell {
    std::uint8_t glyph = ' ';  // code page 437
    Attribute attr{};
    friend bool operator==(Cell, Cell) = default;
};

struct Rect {
    int x1 = 1, y1 = 1, x2 = 80, y2 = 25;
    int width() const { return x2 - x1 + 1; }
    int height() const { return y2 - y1 + 1; }
};

// Writing never interprets a byte: every one shows as its glyph. A character written in
// the window's last column moves the cursor to the next row, and on the last row scrolls
// the window up, which blanks a one-row window.
class ScreenModel {
public:
    static constexpr int Width = 80;
    static constexpr int Height = 25;

    ScreenModel();

    // Screen rectangle becomes the window, cursor at its (1,1); a bad rectangle is ignored.
    void SetWindow(int x1, int y1, int x2, int y2);
    // Window-relative; a place outside the window is ignored.
    void MoveCursor(int x, int y);
    int CursorColumn() const { return cursorX_; }
    int CursorRow() const { return cursorY_; }
    // Above 15: colour mod 16, blinking.
    void SetTextColour(int colour);
    // Colour mod 8.
    void SetBackColour(int colour);
    void ClearWindow();
    // At the cursor in the current colours, right-aligned in at least width columns.
    void WriteText(std::string_view text, int width = 0);
    void WriteNumber(long value, int width = 0);
    void WriteChar(std::uint8_t glyph);
    void NewLine();

    // Cells by screen position, 1-based.
    const Cell& At(int x, int y) const { return cells_[y - 1][x - 1]; }
    Rect Window() const { return window_; }
    Attribute CurrentAttribute() const { return attr_; }
    // The cursor's place on the screen, 1-based.
    int ScreenCursorX() const { return window_.x1 + cursorX_ - 1; }
    int ScreenCursorY() const { return window_.y1 + cursorY_ - 1; }
    // The text of screen row y, columns x1..x2, as code page 437 bytes.
    std::string RowText(int y, int x1 = 1, int x2 = Width) const;

private:
    void ScrollUp();
    void BlankRow(int windowRow);

    std::array<std::array<Cell, Width>, Height> cells_{};
    Rect window_{};
    int cursorX_ = 1;
    int cursorY_ = 1;
    Attribute attr_{};
};

}  // namespace talven
