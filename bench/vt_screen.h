// What an 80x25 terminal shows after the program's output: cells, pen, cursor and the
// synchronized-output frames, decoded from the ECMA-48 and xterm sequences it sends.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace bench {

constexpr int kColumns = 80;
constexpr int kRows = 25;

// A colour as the terminal was told it: the default, one of the 16 indexed colours (or the
// 256 of SGR 38;5), or a 24-bit colour.
struct Colour {
    enum Kind : std::uint8_t { Default, Indexed, Rgb } kind = Default;
    std::uint32_t value = 0;
    bool operator==(const Colour&) const = default;
};

struct Pen {
    Colour fg, bg;
    bool bold = false, blink = false, reverse = false;
    bool operator==(const Pen&) const = default;
};

struct Cell {
    char32_t glyph = U' ';
    Pen pen;
    bool operator==(const Cell&) const = default;
};

struct Grid {
    std::array<std::array<Cell, kColumns>, kRows> cells{};
    int cursor_x = 0, cursor_y = 0;  // 0-based
    Pen pen;
    const Cell& At(int x, int y) const { return cells[y][x]; }  // 0-based
};

class VtScreen {
public:
    // Called at the end of every synchronized-output frame (ESC [ ? 2026 l), with the
    // screen as it stands at that byte.
    std::function<void()> on_frame_end;

    void Feed(std::string_view bytes);
    const Grid& grid() const { return grid_; }
    // The text of a row, 1-based screen columns from..to inclusive, as UTF-8.
    std::string Text(int row, int from = 1, int to = kColumns) const;
    bool Contains(std::string_view text) const;
    long frame_ends() const { return frame_ends_; }
    // Inside a synchronized frame the terminal holds back what it draws until the frame ends.
    bool in_frame() const { return in_frame_; }

private:
    enum class State { Ground, Escape, EscapeIntermediate, Csi, Osc, OscEscape, Utf8 };

    void Ground(unsigned char c);
    void Put(char32_t glyph);
    void Control(unsigned char c);
    void EscapeFinal(unsigned char c);
    void CsiFinal(unsigned char c);
    void Sgr();
    void SetMode(bool on);
    void EraseInDisplay(int mode);
    void EraseInLine(int mode);
    void Blank(int y, int from, int to);
    void ScrollUp();
    void LineFeed();
    int Param(std::size_t i, int fallback) const;

    Grid grid_;
    State state_ = State::Ground;
    std::string params_;
    char private_ = 0;
    char32_t utf8_ = 0;
    int utf8_left_ = 0;
    bool autowrap_ = true;
    bool wrap_pending_ = false;
    long frame_ends_ = 0;
    bool in_frame_ = false;
    std::array<int, 32> numbers_{};
    std::size_t count_ = 0;
};

}  // namespace bench
