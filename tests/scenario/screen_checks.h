// Checking screen cells against places, texts and colours written out in a test: an
// expected screen is painted area by area and compared cell by cell.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen_model.h"

namespace talven::testing {

struct ExpectedCell {
    std::uint8_t glyph = ' ';
    int text = LightGray;
    int back = Black;
};

// Blank cells are compared by their background only: the text colour of a blank cell
// cannot be seen.
class ExpectedScreen {
public:
    void Fill(int x1, int y1, int x2, int y2, int text, int back) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) cells_[y - 1][x - 1] = ExpectedCell{' ', text, back};
    }
    void Put(int x, int y, std::string_view glyphs, int text, int back) {
        for (char c : glyphs) cells_[y - 1][x++ - 1] = ExpectedCell{static_cast<std::uint8_t>(c), text, back};
    }
    void Glyph(int x, int y, std::uint8_t glyph, int text, int back) {
        cells_[y - 1][x - 1] = ExpectedCell{glyph, text, back};
    }
    void Run(int x1, int x2, int y, std::uint8_t glyph, int text, int back) {
        for (int x = x1; x <= x2; ++x) Glyph(x, y, glyph, text, back);
    }
    void Column(int x, int y1, int y2, std::uint8_t glyph, int text, int back) {
        for (int y = y1; y <= y2; ++y) Glyph(x, y, glyph, text, back);
    }

    // One line per differing cell, "(x,y) ..." with what was expected and what stood there.
    std::vector<std::string> Differences(const ScreenModel& screen) const {
        std::vector<std::string> out;
        for (int y = 1; y <= ScreenModel::Height; ++y) {
            for (int x = 1; x <= ScreenModel::Width; ++x) {
                const ExpectedCell& want = cells_[y - 1][x - 1];
                const Cell& got = screen.At(x, y);
                const bool blank = want.glyph == ' ';
                if (got.glyph == want.glyph && got.attr.back() == want.back && (blank || got.attr.text() == want.text))
                    continue;
                out.push_back("(" + std::to_string(x) + "," + std::to_string(y) + ") want " +
                              std::to_string(want.glyph) + " " + std::to_string(want.text) + "/" +
                              std::to_string(want.back) + ", got " + std::to_string(got.glyph) + " " +
                              std::to_string(got.attr.text()) + "/" + std::to_string(got.attr.back()));
            }
        }
        return out;
    }

private:
    std::array<std::array<ExpectedCell, ScreenModel::Width>, ScreenModel::Height> cells_{};
};

// Every cell of screen columns x1..x2 of row y has these colours.
inline bool RowHasColours(const ScreenModel& screen, int x1, int x2, int y, int text, int back) {
    for (int x = x1; x <= x2; ++x)
        if (screen.At(x, y).attr.text() != text || screen.At(x, y).attr.back() != back) return false;
    return true;
}

}  // namespace talven::testing
