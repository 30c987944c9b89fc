// The terminal model the benchmark checks the program's answers against.
#include "vt_screen.h"

#include <algorithm>

#include "console/utf8.h"

namespace bench {

// Emulates a terminal closely enough to read back what a program has drawn. Feed passes each byte
// through a state machine held in members, so a sequence or character split between two calls
// carries on where it stopped. Plain bytes end in Put or Control and finished sequences in
// EscapeFinal or CsiFinal, which change the grid, its cursor and its pen. Text takes 1-based rows
// and columns, while the grid counts from 0. on_frame_end is called from within Feed, with the
// rest of the chunk still unread.
std::string VtScreen::Text(int row, int from, int to) const {
    std::string out;
    for (int x = from; x <= to; ++x) talven::AppendUtf8(out, grid_.At(x - 1, row - 1).glyph);
    return out;
}

// Looks within single rows, so text that runs over a row's end is not found.
bool VtScreen::Contains(std::string_view text) const {
    for (int y = 1; y <= kRows; ++y)
        if (Text(y).find(text) != std::string::npos) return true;
    return false;
}

void VtScreen::Feed(std::string_view bytes) {
    for (unsigned char c : bytes) {
        switch (state_) {
            case State::Ground: Ground(c); break;
            case State::Utf8:
                // A broken character leaves one replacement glyph, and the byte that broke it is
                // handled afresh, so an ESC there still starts a sequence.
                if ((c & 0xC0) != 0x80) {
                    state_ = State::Ground;
                    Put(U'\uFFFD');
                    Ground(c);
                    break;
                }
                // Each continuation byte adds six bits: C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
                utf8_ = (utf8_ << 6) | (c & 0x3F);
                if (--utf8_left_ == 0) {
                    state_ = State::Ground;
                    Put(utf8_);
                }
                break;
            case State::Escape:
                if (c == '[') {
                    state_ = State::Csi;
                    // Clears what the last sequence left behind, or its parameters and marker
                    // would leak into this one.
                    params_.clear();
                    private_ = 0;
                } else if (c == ']') {
                    state_ = State::Osc;
                } else if (c >= 0x20 && c <= 0x2F) {
                    state_ = State::EscapeIntermediate;  // charset designations and the like
                } else {
                    state_ = State::Ground;
                    EscapeFinal(c);
                }
                break;
            case State::EscapeIntermediate:
                // In ESC ( B the B ends the sequence and is swallowed rather than printed.
                if (c < 0x20 || c > 0x2F) state_ = State::Ground;
                break;
            case State::Csi:
                if (c >= 0x40 && c <= 0x7E) {
                    state_ = State::Ground;
                    CsiFinal(c);
                } else if (c == '?' || c == '>' || c == '<' || c == '=') {
                    private_ = static_cast<char>(c);
                } else if (c < 0x20) {
                    // A control character inside a sequence acts at once, and the sequence goes on
                    // after it.
                    Control(c);
                } else {
                    params_ += static_cast<char>(c);
                }
                break;
            case State::Osc:
                if (c == 0x07) state_ = State::Ground;
                else if (c == 0x1B) state_ = State::OscEscape;
                break;
            case State::OscEscape: state_ = (c == '\\') ? State::Ground : State::Osc; break;
        }
    }
}

void VtScreen::Ground(unsigned char c) {
    if (c == 0x1B) {
        state_ = State::Escape;
    } else if (c < 0x20 || c == 0x7F) {
        Control(c);
    } else if (c < 0x80) {
        Put(c);
    } else if ((c & 0xE0) == 0xC0) {
        // The lead byte gives the top bits and how many continuation bytes must follow.
        utf8_ = c & 0x1F, utf8_left_ = 1, state_ = State::Utf8;
    } else if ((c & 0xF0) == 0xE0) {
        utf8_ = c & 0x0F, utf8_left_ = 2, state_ = State::Utf8;
    } else if ((c & 0xF8) == 0xF0) {
        utf8_ = c & 0x07, utf8_left_ = 3, state_ = State::Utf8;
    } else {
        // A stray continuation byte or an impossible lead byte shows as one replacement glyph.
        Put(U'\uFFFD');
    }
}

void VtScreen::Put(char32_t glyph) {
    // The wrap put off at the last column happens now that another glyph comes. Filling the bottom
    // row to its end therefore does not scroll by itself.
    if (wrap_pending_ && autowrap_) {
        grid_.cursor_x = 0;
        LineFeed();
    }
    wrap_pending_ = false;
    grid_.cells[grid_.cursor_y][grid_.cursor_x] = Cell{glyph, grid_.pen};
    // With auto-wrap off the cursor stays put, and the next glyph overwrites the last column.
    if (grid_.cursor_x == kColumns - 1) wrap_pending_ = autowrap_;
    else ++grid_.cursor_x;
}

void VtScreen::Control(unsigned char c) {
    switch (c) {
        case '\r': grid_.cursor_x = 0, wrap_pending_ = false; break;
        // Moves down in the same column; going to the first column takes a CR as well.
        case '\n':
        case 0x0B:
        case 0x0C: LineFeed(); break;
        case '\b':
            if (grid_.cursor_x > 0) --grid_.cursor_x;
            wrap_pending_ = false;
            break;
        // Tab stops are eight columns apart: from column 3 to 8, from 8 to 16, but not past the
        // last column.
        case '\t': grid_.cursor_x = std::min(kColumns - 1, (grid_.cursor_x / 8 + 1) * 8); break;
        default: break;
    }
}

void VtScreen::EscapeFinal(unsigned char c) {
    if (c == 'c') {
        // Pen and cursor live in the grid, so they are reset with the cells.
        grid_ = Grid{};
        autowrap_ = true;
    } else if (c == 'D') {
        LineFeed();
    } else if (c == 'E') {
        grid_.cursor_x = 0;
        LineFeed();
    }
}

int VtScreen::Param(std::size_t i, int fallback) const {
    // A parameter left out (-1) and a 0 both give the fallback, so ESC[0A moves up one row just as
    // ESC[A does.
    return (i < count_ && numbers_[i] > 0) ? numbers_[i] : fallback;
}

void VtScreen::CsiFinal(unsigned char c) {
    count_ = 0;
    numbers_.fill(-1);
    int value = -1;
    // "5;10" becomes 5 and 10, and ";10" becomes -1 and 10. Parameters beyond the room in numbers_
    // are dropped.
    for (char ch : params_) {
        if (ch >= '0' && ch <= '9') {
            value = (value < 0 ? 0 : value) * 10 + (ch - '0');
        } else if (ch == ';' || ch == ':') {
            if (count_ < numbers_.size()) numbers_[count_++] = value;
            value = -1;
        }
    }
    // The last parameter has no separator after it. An empty list is stored as a single -1, which
    // Sgr reads as a reset.
    if (count_ < numbers_.size()) numbers_[count_++] = value;

    Grid& g = grid_;
    // Moves are worked out freely, then brought back onto the screen; each also cancels a pending
    // wrap.
    auto clamp = [&] {
        g.cursor_x = std::clamp(g.cursor_x, 0, kColumns - 1);
        g.cursor_y = std::clamp(g.cursor_y, 0, kRows - 1);
        wrap_pending_ = false;
    };
    if (private_ == '?') {
        if (c == 'h' || c == 'l') SetMode(c == 'h');
        return;
    }
    // Sequences with another marker mean something else, so ESC[>4m must not reach Sgr.
    if (private_ != 0) return;
    switch (c) {
        case 'H':
        case 'f':
            // ESC[5;10H puts the cursor at row 4, column 9, counted from 0.
            g.cursor_y = Param(0, 1) - 1, g.cursor_x = Param(1, 1) - 1;
            clamp();
            break;
        case 'A':
            g.cursor_y -= Param(0, 1);
            clamp();
            break;
        case 'B':
        case 'e':
            g.cursor_y += Param(0, 1);
            clamp();
            break;
        case 'C':
        case 'a':
            g.cursor_x += Param(0, 1);
            clamp();
            break;
        case 'D':
            g.cursor_x -= Param(0, 1);
            clamp();
            break;
        case 'E':
            g.cursor_y += Param(0, 1), g.cursor_x = 0;
            clamp();
            break;
        case 'F':
            g.cursor_y -= Param(0, 1), g.cursor_x = 0;
            clamp();
            break;
        case 'G':
        case '`':
            g.cursor_x = Param(0, 1) - 1;
            clamp();
            break;
        case 'd':
            g.cursor_y = Param(0, 1) - 1;
            clamp();
            break;
        case 'J': EraseInDisplay(count_ > 0 && numbers_[0] > 0 ? numbers_[0] : 0); break;
        case 'K': EraseInLine(count_ > 0 && numbers_[0] > 0 ? numbers_[0] : 0); break;
        // Blanks from the cursor on, at most to the row's end, without moving the cursor.
        case 'X': Blank(g.cursor_y, g.cursor_x, std::min(kColumns, g.cursor_x + Param(0, 1))); break;
        case 'm': Sgr(); break;
        default: break;
    }
}

void VtScreen::SetMode(bool on) {
    for (std::size_t i = 0; i < count_; ++i) {
        switch (numbers_[i]) {
            case 7: autowrap_ = on, wrap_pending_ = false; break;
            case 2026:
                // Set before the callback, which thus finds the frame closed and already counted.
                in_frame_ = on;
                if (!on) {
                    ++frame_ends_;
                    if (on_frame_end) on_frame_end();
                }
                break;
            case 1049:
            case 47:
            case 1047:
                grid_.cells = {};
                // Switching either way blanks the cells in the current pen; the cursor stays where
                // it is.
                for (auto& row : grid_.cells) row.fill(Cell{U' ', grid_.pen});
                break;
            default: break;
        }
    }
}

void VtScreen::Sgr() {
    Pen& p = grid_.pen;
    if (count_ == 0) {
        p = Pen{};
        return;
    }
    for (std::size_t i = 0; i < count_; ++i) {
        int n = numbers_[i] < 0 ? 0 : numbers_[i];
        // Takes the parameters after 38 or 48 and moves i past them, or the loop would read them
        // as codes of their own. When too few follow, the colour stays as it was.
        auto extended = [&](Colour& colour) {
            if (i + 1 >= count_) return;
            if (numbers_[i + 1] == 5 && i + 2 < count_) {
                colour = {Colour::Indexed, static_cast<std::uint32_t>(numbers_[i + 2])};
                i += 2;
            } else if (numbers_[i + 1] == 2 && i + 4 < count_) {
                auto part = [&](std::size_t k) { return static_cast<std::uint32_t>(std::max(0, numbers_[k]) & 0xFF); };
                // 38;2;10;100;255 becomes 0x0A64FF; a part left out counts as 0.
                colour = {Colour::Rgb, part(i + 2) << 16 | part(i + 3) << 8 | part(i + 4)};
                i += 4;
            }
        };
        // Codes apply from left to right, so in 0;31 the reset comes first and red stays. Bright
        // colours follow the basic eight: 91 is index 9.
        if (n == 0) p = Pen{};
        else if (n == 1) p.bold = true;
        else if (n == 22) p.bold = false;
        else if (n == 5 || n == 6) p.blink = true;
        else if (n == 25) p.blink = false;
        else if (n == 7) p.reverse = true;
        else if (n == 27) p.reverse = false;
        else if (n >= 30 && n <= 37) p.fg = {Colour::Indexed, static_cast<std::uint32_t>(n - 30)};
        else if (n >= 90 && n <= 97) p.fg = {Colour::Indexed, static_cast<std::uint32_t>(n - 90 + 8)};
        else if (n == 39) p.fg = {};
        else if (n >= 40 && n <= 47) p.bg = {Colour::Indexed, static_cast<std::uint32_t>(n - 40)};
        else if (n >= 100 && n <= 107) p.bg = {Colour::Indexed, static_cast<std::uint32_t>(n - 100 + 8)};
        else if (n == 49) p.bg = {};
        else if (n == 38) extended(p.fg);
        else if (n == 48) extended(p.bg);
    }
}

void VtScreen::Blank(int y, int from, int to) {
    // Erased cells take the whole current pen, background included; the column `to` is not
    // touched.
    for (int x = from; x < to; ++x) grid_.cells[y][x] = Cell{U' ', grid_.pen};
}

void VtScreen::EraseInLine(int mode) {
    int y = grid_.cursor_y;
    if (mode == 0) Blank(y, grid_.cursor_x, kColumns);
    else if (mode == 1) Blank(y, 0, grid_.cursor_x + 1);
    else Blank(y, 0, kColumns);
}

void VtScreen::EraseInDisplay(int mode) {
    if (mode == 0) {
        // With the cursor in row 2, this blanks the rest of that row, and the loop blanks row 3
        // and below.
        EraseInLine(0);
        for (int y = grid_.cursor_y + 1; y < kRows; ++y) Blank(y, 0, kColumns);
    } else if (mode == 1) {
        EraseInLine(1);
        for (int y = 0; y < grid_.cursor_y; ++y) Blank(y, 0, kColumns);
    } else {
        for (int y = 0; y < kRows; ++y) Blank(y, 0, kColumns);
    }
}

void VtScreen::ScrollUp() {
    // Goes from the top down, so each row is copied before it is overwritten.
    for (int y = 0; y + 1 < kRows; ++y) grid_.cells[y] = grid_.cells[y + 1];
    Blank(kRows - 1, 0, kColumns);
}

void VtScreen::LineFeed() {
    wrap_pending_ = false;
    // On the bottom row the cursor stays and the contents move up instead; the top row is lost.
    if (grid_.cursor_y == kRows - 1) ScrollUp();
    else ++grid_.cursor_y;
}

}  // namespace bench
