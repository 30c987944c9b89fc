// The least-bytes model of a screen change.
#include "least_bytes.h"

#include <algorithm>
#include <vector>

namespace bench {
namespace {

long Digits(long n) {
    long d = 1;
    while (n >= 10) n /= 10, ++d;
    return d;
}

long MoveCost(int x, int y) {  // 0-based target
    return x == 0 ? 3 + Digits(y + 1) : 4 + Digits(y + 1) + Digits(x + 1);
}

long ColourParam(const Colour& c, bool background) {
    switch (c.kind) {
    case Colour::Default: return 2;                                   // 39 / 49
    case Colour::Indexed:
        if (c.value < 8) return 2;                                    // 3n / 4n
        if (c.value < 16) return background ? 3 : 2;                  // 10n / 9n
        return 5 + Digits(c.value);                                   // 38;5;n
    case Colour::Rgb:
        return 5 + Digits(c.value >> 16) + 1 + Digits((c.value >> 8) & 0xFF) + 1 + Digits(c.value & 0xFF);
    }
    return 0;
}

long SgrCost(const std::vector<long>& params) {
    if (params.empty()) return 0;
    long sum = 2 + 1 + static_cast<long>(params.size()) - 1;  // ESC [ ... m and the separators
    for (long p : params) sum += p;
    return sum;
}

long PenChangeCost(const Pen& from, const Pen& to) {
    if (from == to) return 0;
    std::vector<long> delta;
    if (!(from.fg == to.fg)) delta.push_back(ColourParam(to.fg, false));
    if (!(from.bg == to.bg)) delta.push_back(ColourParam(to.bg, true));
    if (from.bold != to.bold) delta.push_back(to.bold ? 1 : 2);
    if (from.blink != to.blink) delta.push_back(to.blink ? 1 : 2);
    if (from.reverse != to.reverse) delta.push_back(to.reverse ? 1 : 2);
    std::vector<long> reset{1};
    Pen plain;
    if (!(to.fg == plain.fg)) reset.push_back(ColourParam(to.fg, false));
    if (!(to.bg == plain.bg)) reset.push_back(ColourParam(to.bg, true));
    if (to.bold) reset.push_back(1);
    if (to.blink) reset.push_back(1);
    if (to.reverse) reset.push_back(1);
    return std::min(SgrCost(delta), SgrCost(reset));
}

}  // namespace

LeastBytes Least(const Grid& before, const Grid& after) {
    LeastBytes least;
    Pen pen = before.pen;
    int cursor_x = before.cursor_x, cursor_y = before.cursor_y;
    for (int y = 0; y < kRows; ++y) {
        bool in_run = false;
        for (int x = 0; x < kColumns; ++x) {
            const Cell& cell = after.At(x, y);
            if (cell == before.At(x, y)) {
                in_run = false;
                continue;
            }
            if (!in_run) {
                ++least.runs;
                least.bytes += MoveCost(x, y);
                in_run = true;
            }
            if (!(cell.pen == pen)) {
                ++least.colour_changes;
                least.bytes += PenChangeCost(pen, cell.pen);
                pen = cell.pen;
            }
            ++least.cells;
            least.bytes += static_cast<long>(Utf8Length(cell.glyph));
            cursor_x = std::min(x + 1, kColumns - 1);
            cursor_y = y;
        }
    }
    if (cursor_x != after.cursor_x || cursor_y != after.cursor_y) {
        ++least.cursor_moves;
        least.bytes += MoveCost(after.cursor_x, after.cursor_y);
    }
    return least;
}

std::string ModelDescription() {
    return "least bytes = for every run of adjacent changed cells in a row one cursor move\n"
           "  (ESC[row;colH), plus each changed cell's glyph in UTF-8, plus the shortest SGR\n"
           "  wherever a cell's colours differ from the pen left by the cell before (only the\n"
           "  attributes that differ, or a reset and set if shorter), plus one cursor move if\n"
           "  the cursor must end elsewhere than after the last cell written. Frame markers\n"
           "  (ESC[?2026h/l, 16 bytes), cursor hiding and mode changes are not counted in it.\n";
}

}  // namespace bench
