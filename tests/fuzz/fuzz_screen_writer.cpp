// Fuzz target: contest data of any bytes written into the screen model in windows,
// places and colours the input chooses, rendered frame after frame. The output is played
// on a small terminal of its own: outside the renderer's cursor moves and colour changes
// no control byte may reach the terminal, and what it shows must be the model's glyphs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/cp437.h"
#include "console/screen_model.h"
#include "console/terminal_renderer.h"

namespace {

using talven::ScreenModel;

// Turns input bytes into commands for a ScreenModel, renders it, and plays the output on Terminal,
// which keeps the cells and a cursor counted from 1. Play decodes the output, handing escape
// sequences to Csi and characters to Glyph; Compare then holds cells and cursor against the model.
// Renderer and terminal last for the whole input, so each frame is played over what earlier ones
// left. Any mismatch or unexpected byte aborts, which the fuzzer reports as a crash.
struct Terminal {
    char32_t cells[ScreenModel::Height][ScreenModel::Width] = {};
    int x = 1, y = 1;

    // An empty parameter means the fallback, so a bare "H" goes to column 1 of row 1.
    int Number(std::string_view p, int fallback) {
        if (p.empty()) return fallback;
        int n = 0;
        for (char c : p) {
            if (c < '0' || c > '9') std::abort();
            n = n * 10 + (c - '0');
        }
        return n;
    }

    // The renderer's own sequences: cursor moves, SGR, erase display, modes.
    void Csi(std::string_view params, char final) {
        // Without a semicolon semi is npos, and first becomes the whole of params.
        const std::size_t semi = params.find(';');
        const std::string_view first = params.substr(0, semi);
        switch (final) {
            case 'H':
                y = Number(first, 1);
                x = semi == std::string_view::npos ? 1 : Number(params.substr(semi + 1), 1);
                break;
            case 'G': x = Number(first, 1); break;
            case 'A': y -= Number(first, 1); break;
            case 'B': y += Number(first, 1); break;
            case 'C': x += Number(first, 1); break;
            case 'D': x -= Number(first, 1); break;
            case 'J':
                for (auto& row : cells)
                    for (char32_t& c : row) c = U' ';
                break;
            case 'm':
                for (char c : params)
                    if (!(c == ';' || (c >= '0' && c <= '9'))) std::abort();
                break;
            case 'h':
            case 'l':
                if (params != "?2026") std::abort();
                break;
            default: std::abort();
        }
        // Checked after every sequence, so a move past the edge aborts instead of being clamped,
        // and Glyph can index cells without a check of its own.
        if (x < 1 || x > ScreenModel::Width || y < 1 || y > ScreenModel::Height) std::abort();
    }

    // In the last column x stays put, so a further glyph overwrites that same cell.
    void Glyph(char32_t c) {
        cells[y - 1][x - 1] = c;
        if (x < ScreenModel::Width) ++x;  // auto-wrap is off
    }

    void Play(std::string_view out) {
        // The loop has no step of its own: each branch moves i past exactly what it consumed.
        for (std::size_t i = 0; i < out.size();) {
            const auto b = static_cast<unsigned char>(out[i]);
            if (b == 0x1B) {
                if (i + 1 >= out.size() || out[i + 1] != '[') std::abort();
                std::size_t j = i + 2;
                while (j < out.size() && (out[j] == ';' || out[j] == '?' || (out[j] >= '0' && out[j] <= '9'))) ++j;
                if (j >= out.size()) std::abort();
                // For ESC [ 12;40H, j stops at the H, and params is the five characters between.
                Csi(out.substr(i + 2, j - i - 2), out[j]);
                i = j + 1;
            } else if (b == '\r') {
                x = 1, ++i;
            } else if (b == '\b') {
                if (--x < 1) std::abort();
                ++i;
            } else if (b < 0x20 || b == 0x7F) {
                std::abort();
            } else {
                // One UTF-8 character, never a C1 control.
                const int length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
                // Length 0 is a continuation byte with no lead byte before it.
                if (length == 0 || i + length > out.size()) std::abort();
                // The mask keeps the lead byte's payload: E2 94 80 has length 3, 0x7F >> 3 is
                // 0x0F, leaving 2, and the next two bytes make it 0x94, then 0x2500.
                char32_t c = length == 1 ? b : b & (0x7F >> length);
                for (int k = 1; k < length; ++k) {
                    const auto next = static_cast<unsigned char>(out[i + k]);
                    if ((next & 0xC0) != 0x80) std::abort();
                    c = (c << 6) | (next & 0x3F);
                }
                if (c >= 0x80 && c < 0xA0) std::abort();
                Glyph(c);
                i += length;
            }
        }
    }
};

// Cells start as 0, not as blanks, so the first frame must erase or write even the cells that are
// blank in the model.
void Compare(const Terminal& t, const ScreenModel& model) {
    for (int y = 1; y <= ScreenModel::Height; ++y)
        for (int x = 1; x <= ScreenModel::Width; ++x)
            if (t.cells[y - 1][x - 1] != talven::Cp437ToUnicode(model.At(x, y).glyph)) std::abort();
    if (t.x != model.ScreenCursorX() || t.y != model.ScreenCursorY()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ScreenModel model;
    // Bit 0 of the first byte sets the renderer's flag; commands begin at index 1.
    talven::TerminalRenderer renderer(size > 0 && (data[0] & 1) != 0);
    Terminal terminal;
    std::size_t i = 1;
    // Past the end it yields 0, so a command cut short still gets all its arguments.
    auto next = [&]() -> std::uint8_t { return i < size ? data[i++] : 0; };
    while (i < size) {
        // A command byte, then its arguments; a write takes the bytes up to the next 0xFF.
        switch (next() % 7) {
            case 0: {
                const int x1 = next() % 82, y1 = next() % 27, x2 = next() % 82, y2 = next() % 27;
                model.SetWindow(x1, y1, x2, y2);
                break;
            }
            case 1: model.MoveCursor(next() % 82, next() % 27); break;
            case 2: model.SetTextColour(next() % 32); break;
            case 3: model.SetBackColour(next()); break;
            case 4: model.NewLine(); break;
            case 5: {
                std::string text;
                while (i < size && data[i] != 0xFF) text += static_cast<char>(data[i++]);
                // Steps over the 0xFF. If the input ended first, i passes size, which also ends
                // the loop.
                ++i;
                model.WriteText(text);
                break;
            }
            default:
                terminal.Play(renderer.Frame(model));
                Compare(terminal, model);
                break;
        }
    }
    // Covers commands that came after the last rendered frame, and inputs that never asked for
    // one.
    terminal.Play(renderer.Frame(model));
    Compare(terminal, model);
    return 0;
}
