// The least-bytes model of a screen change.
#include "least_bytes.h"

#include <algorithm>
#include <vector>

#include "console/utf8.h"

namespace bench {
namespace {

// Prices a screen change in bytes by playing one fixed order of sending. Least walks the target
// grid and skips cells that look alike; for the others it adds the cost of reaching the cell, then
// of sending it. MoveCost prices the cursor, and PenFor prices the colours through PenChangeCost
// and SgrCost. The cursor and pen it tracks carry over from cell to cell, so each price depends on
// what was sent before.
long Digits(long n) {
    long d = 1;
    while (n >= 10) n /= 10, ++d;
    return d;
}

long Count(long n) { return n == 1 ? 0 : Digits(n); }  // a parameter of 1 can be left out

// The cheapest way from (cx, cy) to (x, y), 0-based, with auto-wrap off.
long MoveCost(int cx, int cy, int x, int y) {
    // A price of 0 tells reach that no move is needed, so none is counted.
    if (cx == x && cy == y) return 0;
    // Positions go out 1-based: (9, 4) is ESC[5;10H, 4 + 1 + 2 = 7 bytes. In the first column the
    // second parameter is left out.
    long best = x == 0 ? 3 + Count(y + 1) : 4 + Digits(y + 1) + Digits(x + 1);  // CUP
    if (cy == y) {
        // From column 10 to 12 in row 4, CUP costs 7, CHA 5 and CUF 4, so CUF wins.
        best = std::min(best, 3 + Count(x + 1));                                      // CHA
        if (x > cx) best = std::min(best, 3 + Count(x - cx));                         // CUF
        else best = std::min(best, 3 + Count(cx - x));                                // CUB
        if (x == 0) best = std::min(best, 1L);                                        // CR
        // One byte per column. Four steps back would cost 4, the same as CUB with a one-digit
        // count, so more than three gain nothing.
        if (x < cx && cx - x <= 3) best = std::min(best, static_cast<long>(cx - x));  // BS
    } else if (cx == x) {
        best = std::min(best, 3 + Count(y > cy ? y - cy : cy - y));  // CUD / CUU
        // LF keeps the column, as VtScreen::LineFeed does.
        if (y == cy + 1) best = std::min(best, 1L);                  // LF
    } else if (x == 0 && y == cy + 1) {
        best = std::min(best, 2L);  // CR LF
    }
    return best;
}

// The length of the parameter text alone. RGB 10, 100, 255 is 38;2;10;100;255, so 5 + 2 + 1 + 3 +
// 1 + 3 = 15.
long ColourParam(const Colour& c, bool background) {
    switch (c.kind) {
        case Colour::Default: return 2;  // 39 / 49
        case Colour::Indexed:
            if (c.value < 8) return 2;                    // 3n / 4n
            if (c.value < 16) return background ? 3 : 2;  // 10n / 9n
            return 5 + Digits(c.value);                   // 38;5;n
        case Colour::Rgb:
            return 5 + Digits(c.value >> 16) + 1 + Digits((c.value >> 8) & 0xFF) + 1 + Digits(c.value & 0xFF);
    }
    return 0;
}

// Two parameters of two digits cost 3 + 1 + 4 = 8 bytes, as in ESC[31;42m. No parameters mean no
// sequence at all.
long SgrCost(const std::vector<long>& params) {
    if (params.empty()) return 0;
    long sum = 3 + static_cast<long>(params.size()) - 1;  // ESC [ ... m and the separators
    for (long p : params) sum += p;
    return sum;
}

// Prices both ways to the new pen and takes the cheaper. From red on blue with bold, blink and
// reverse to plain green, the differences cost 17 bytes, a reset plus green 7.
long PenChangeCost(const Pen& from, const Pen& to) {
    if (from == to) return 0;
    std::vector<long> delta;
    if (!(from.fg == to.fg)) delta.push_back(ColourParam(to.fg, false));
    if (!(from.bg == to.bg)) delta.push_back(ColourParam(to.bg, true));
    // Switching an attribute on takes one digit (1, 5, 7), switching it off two (22, 25, 27).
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

bool Blank(const Cell& c) { return c.glyph == U' '; }
Colour VisibleBackground(const Pen& p) { return p.reverse ? p.fg : p.bg; }

// Sending `cell` with the terminal's pen at `pen`: the pen it needs and what changing to
// it costs. A blank needs only its background.
long PenFor(const Cell& cell, Pen& pen) {
    Pen target = cell.pen;
    if (Blank(cell)) {
        if (VisibleBackground(pen) == VisibleBackground(cell.pen)) return 0;
        // The rest of the current pen stays, since a blank shows none of it. With reverse off, bg
        // is the colour seen.
        target = pen;
        target.reverse = false;
        target.bg = VisibleBackground(cell.pen);
    }
    long cost = PenChangeCost(pen, target);
    // The caller's pen moves on even when it is just trying a price; reach has to put it back.
    pen = target;
    return cost;
}

}  // namespace

bool LooksAlike(const Cell& a, const Cell& b) {
    if (a.glyph != b.glyph) return false;
    // The glyphs are equal here, so testing one is enough. A reversed blank with a red foreground
    // matches a plain one on red.
    if (Blank(a)) return VisibleBackground(a.pen) == VisibleBackground(b.pen);
    return a.pen == b.pen;
}

LeastBytes Least(const Grid& before, const Grid& after) {
    LeastBytes least;
    Pen pen = before.pen;
    int cx = before.cursor_x, cy = before.cursor_y;
    // Adds to the total it is given, so a bridge can be priced apart from least.bytes.
    auto send = [&](const Cell& cell, long& bytes) {
        long change = PenFor(cell, pen);
        if (change > 0) ++least.colour_changes;
        bytes += change + static_cast<long>(talven::EncodeUtf8(cell.glyph).size);
    };
    // Brings the cursor to (x, y): by a move, or by writing the unchanged cells between
    // again, whichever is cheaper.
    auto reach = [&](int x, int y) {
        long move = MoveCost(cx, cy, x, y);
        if (move == 0) return;
        if (cy == y && cx < x) {
            // Pricing the bridge changes the pen and the colour count, so both are kept for
            // undoing when the move wins.
            Pen saved = pen;
            long bridge = 0, changes = least.colour_changes;
            for (int gap = cx; gap < x; ++gap) send(after.At(gap, y), bridge);
            // Three ASCII cells in the current pen cost 3 against 4 for CUF and are rewritten; at
            // four cells the tie goes to the move.
            if (bridge < move) {
                least.bytes += bridge;
                return;
            }
            pen = saved;
            least.colour_changes = changes;
        }
        ++least.cursor_moves;
        least.bytes += move;
    };
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kColumns; ++x) {
            const Cell& cell = after.At(x, y);
            if (LooksAlike(cell, before.At(x, y))) continue;
            reach(x, y);
            ++least.cells;
            send(cell, least.bytes);
            // reach leaves cx and cy alone, so they are set here. After the last column the cursor
            // stays in it, as with auto-wrap off.
            cx = std::min(x + 1, kColumns - 1), cy = y;
        }
    }
    reach(after.cursor_x, after.cursor_y);
    return least;
}

std::string ModelDescription() {
    return "least bytes = the changed cells sent row by row, left to right: a cell counts as\n"
           "  changed when it looks different (a blank whose foreground alone changed does not);\n"
           "  each changed cell costs its glyph in UTF-8; reaching it costs the cheapest cursor\n"
           "  move (CUP, CHA, CUF/CUB, CUU/CUD, CR, LF, BS; none when the cursor is there), or\n"
           "  rewriting the unchanged cells between, if that is cheaper; a colour change costs\n"
           "  the shortest SGR (only what differs, or a reset and set); a blank needs only its\n"
           "  background. Then the cursor is brought to where it must end, the same way. Frame\n"
           "  markers (ESC[?2026h/l, 16 bytes), cursor hiding and mode changes are not counted.\n";
}

}  // namespace bench
