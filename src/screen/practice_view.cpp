// Row 24 and the practice sheet on the screen.
#include "screen/practice_view.h"

#include <array>

#include "practice/sheet.h"
#include "screen/primitives.h"

namespace talven {
namespace {

// The last column stays blank: a character there would scroll the one-row window.
constexpr std::size_t HeardWidth = HeardLayout::kWidth;
// The sheet above the prompt, within the 24 rows a practice needs.
constexpr std::size_t SheetRows = 23;
constexpr int PromptRow = 24;

// The callers' voices: bright colours that read on the row's black and on the blue of the
// QSO in progress alike, and far enough apart to be told at a glance.
constexpr std::array<int, HeardLayout::kVoices> VoiceColours = {Yellow,       LightCyan, LightGreen,
                                                                LightMagenta, LightRed,  White};

Attribute AttributeOf(const HeardCell& cell) {
    const int text = cell.voice < 0 ? LightGray : VoiceColours[static_cast<std::size_t>(cell.voice)];
    const int back = cell.inQso ? HeardQsoBack : Black;
    return Attribute{static_cast<std::uint8_t>(text | back << 4)};
}

}  // namespace

int HeardTextColour(int voice) { return VoiceColours[static_cast<std::size_t>(voice)]; }

bool ShowHeardLine(Console& con, const std::vector<HeardCell>& cells) {
    bool same = true;
    for (std::size_t i = 0; same && i < cells.size() && i < HeardWidth; ++i) {
        const Cell& shown = con.screen.At(static_cast<int>(i) + 1, HeardRow);
        same = shown.glyph == static_cast<std::uint8_t>(cells[i].glyph) && shown.attr == AttributeOf(cells[i]);
    }
    if (same) return false;
    OpenPane(con, 1, HeardRow, 80, HeardRow, Black, LightGray);
    for (std::size_t i = 0; i < cells.size() && i < HeardWidth; ++i) {
        const Attribute a = AttributeOf(cells[i]);
        con.SetTextColour(a.text());
        con.SetBackColour(a.back());
        con.WriteChar(static_cast<std::uint8_t>(cells[i].glyph));
    }
    return true;
}

void ShowPracticeSheet(Console& con, const std::vector<std::string>& lines, std::string_view fileName) {
    OpenPane(con, 1, 1, 80, 25, Black, LightGray);
    const std::vector<std::string> shown = SheetForScreen(lines, SheetRows);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        con.SetWindow(1, static_cast<int>(i) + 1, 80, static_cast<int>(i) + 1);
        con.WriteText(std::string_view(shown[i]).substr(0, HeardWidth));
    }
    con.SetWindow(1, PromptRow, 80, PromptRow);
    con.SetTextColour(White);
    const std::string more = lines.size() > shown.size() ? "More in " : "The sheet is in ";
    con.WriteText(more + std::string(fileName) + ". Press a key.");
}

}  // namespace talven
