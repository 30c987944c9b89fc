// Rendering the screen model on a terminal.
#include "console/terminal_renderer.h"

#include <algorithm>

#include "console/cp437.h"

namespace talven {
namespace {

// A frame of more bytes than this is wrapped in synchronized output so that it appears
// at once; a smaller one is a few cells in one write, where the wrapper would only cost.
constexpr std::size_t SynchronizeAbove = 64;
constexpr std::string_view BeginSynchronized = "\x1b[?2026h";
constexpr std::string_view EndSynchronized = "\x1b[?2026l";
constexpr std::string_view LineDrawingSet = "\x1b(0";
constexpr std::string_view AsciiSet = "\x1b(B";

// The ANSI colour of each text-screen colour 0-7: they number blue and red the other way.
constexpr std::array<int, 8> AnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};

struct Rgb {
    int r, g, b;
};
constexpr std::array<Rgb, 16> VgaPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

std::string RgbParameter(int layer, int colour) {
    const Rgb& c = VgaPalette[colour];
    return std::to_string(layer) + ";2;" + std::to_string(c.r) + ";" + std::to_string(c.g) + ";" + std::to_string(c.b);
}

std::string Csi(int n, char final) { return "\x1b[" + (n == 1 ? std::string() : std::to_string(n)) + final; }

std::string CursorPosition(int x, int y) {
    if (x == 1) return y == 1 ? "\x1b[H" : "\x1b[" + std::to_string(y) + "H";
    return "\x1b[" + std::to_string(y) + ";" + std::to_string(x) + "H";
}

bool ShowsBlank(std::uint8_t glyph) { return glyph == ' ' || glyph == 0 || glyph == 255; }

bool LooksTheSame(const Cell& a, const Cell& b) {
    // A blank shows only its background: its text colour and blinking cannot be seen, and
    // panes cleared in other text colours need not be sent again.
    if (a.glyph == b.glyph && ShowsBlank(a.glyph)) return a.attr.back() == b.attr.back();
    return a == b;
}

}  // namespace

void TerminalRenderer::ShowRows(int rows) {
    rows_ = std::clamp(rows, 0, ScreenModel::Height);
    known_ = false;
}

std::string TerminalRenderer::GlyphBytes(std::uint8_t glyph, bool& lineDrawing) const {
    if (glyphs_ == GlyphSet::Utf8) return std::string(Cp437ToUtf8(glyph));
    const AsciiGlyph ascii = Cp437ToAscii(glyph);
    std::string bytes;
    if (ascii.lineDrawing != lineDrawing) bytes = ascii.lineDrawing ? LineDrawingSet : AsciiSet;
    lineDrawing = ascii.lineDrawing;
    return bytes + ascii.byte;
}

std::string TerminalRenderer::ColourParameters(Attribute attr, bool all) const {
    std::string p;
    auto add = [&p](const std::string& part) {
        if (!p.empty()) p += ';';
        p += part;
    };
    if (all) add("0");
    if (all || attr.text() != attr_.text()) {
        if (trueColour_) {
            add(RgbParameter(38, attr.text()));
        } else {
            const int c = attr.text();
            add(std::to_string((c < 8 ? 30 : 90) + AnsiColour[c % 8]));
        }
    }
    if (all || attr.back() != attr_.back()) {
        add(trueColour_ ? RgbParameter(48, attr.back()) : std::to_string(40 + AnsiColour[attr.back()]));
    }
    if (all ? attr.blink() : attr.blink() != attr_.blink()) add(attr.blink() ? "5" : "25");
    return p;
}

void TerminalRenderer::SetAttribute(std::string& out, Attribute attr) {
    if (attrKnown_ && attr == attr_) return;
    out += "\x1b[" + ColourParameters(attr, !attrKnown_) + "m";
    attr_ = attr;
    attrKnown_ = true;
}

void TerminalRenderer::MoveTo(std::string& out, int x, int y) {
    if (cursorX_ == x && cursorY_ == y) return;
    std::string best = CursorPosition(x, y);
    auto consider = [&best](std::string candidate) {
        if (candidate.size() < best.size()) best = std::move(candidate);
    };
    if (cursorY_ == y) {
        consider(x == 1 ? std::string("\r") : Csi(x, 'G'));
        if (cursorX_ > x) consider(cursorX_ - x == 1 ? std::string("\b") : Csi(cursorX_ - x, 'D'));
        if (cursorX_ != 0 && cursorX_ < x) {
            consider(Csi(x - cursorX_, 'C'));
            // Writing the unchanged cells between again moves as well, when they are in
            // the colours the terminal writes in now.
            std::string again;
            bool againLineDrawing = lineDrawing_;
            bool sameColours = attrKnown_;
            for (int cx = cursorX_; cx < x && sameColours && again.size() < best.size(); ++cx) {
                const Cell& cell = shown_[y - 1][cx - 1];
                sameColours = LooksTheSame(cell, Cell{cell.glyph, attr_});
                again += GlyphBytes(cell.glyph, againLineDrawing);
            }
            if (sameColours && again.size() < best.size()) {
                best = std::move(again);
                lineDrawing_ = againLineDrawing;
            }
        }
    } else if (cursorX_ == x && cursorY_ != 0) {
        consider(cursorY_ > y ? Csi(cursorY_ - y, 'A') : Csi(y - cursorY_, 'B'));
    }
    out += best;
    cursorX_ = x;
    cursorY_ = y;
}

std::string TerminalRenderer::Frame(const ScreenModel& model) {
    std::string out;
    const bool full = !known_;
    if (full) {
        // Clears in the terminal's own colours whatever lies beyond the 80x25 screen.
        out += "\x1b[0m\x1b[2J";
        attrKnown_ = false;
        cursorX_ = cursorY_ = 0;
    }
    for (int y = 1; y <= rows_; ++y) {
        for (int x = 1; x <= ScreenModel::Width; ++x) {
            const Cell& cell = model.At(x, y);
            Cell& shown = shown_[y - 1][x - 1];
            if (!full && LooksTheSame(cell, shown)) continue;
            MoveTo(out, x, y);
            SetAttribute(out, cell.attr);
            out += GlyphBytes(cell.glyph, lineDrawing_);
            shown = cell;
            // With auto-wrap off the cursor stays in the terminal's last column, which
            // may be this one or not.
            cursorX_ = x < ScreenModel::Width ? x + 1 : 0;
        }
    }
    known_ = true;
    // Whatever is written after the frame is plain text again.
    if (lineDrawing_) {
        out += AsciiSet;
        lineDrawing_ = false;
    }
    // A cursor below the terminal's last row is left where it is: a move there would
    // stop on that row.
    if (model.ScreenCursorY() <= rows_) MoveTo(out, model.ScreenCursorX(), model.ScreenCursorY());
    if (out.size() > SynchronizeAbove) {
        out.insert(0, BeginSynchronized);
        out += EndSynchronized;
    }
    return out;
}

}  // namespace talven
