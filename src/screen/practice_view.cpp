// Row 24 and the practice sheet on the screen.
#include "screen/practice_view.h"

#include "screen/primitives.h"

namespace talven {
namespace {

// The last column stays blank: a character there would scroll the one-row window.
constexpr std::size_t HeardWidth = 79;
// The sheet above the prompt, within the 24 rows a practice needs.
constexpr int SheetRows = 23;
constexpr int PromptRow = 24;

}  // namespace

bool ShowHeardLine(Console& con, std::string_view heard) {
    std::string wanted(heard.substr(0, HeardWidth));
    wanted.resize(ScreenModel::Width, ' ');
    bool same = con.screen.RowText(HeardRow) == wanted;
    for (int x = 1; same && x <= static_cast<int>(HeardWidth); ++x)
        same = con.screen.At(x, HeardRow).attr.text() == White;
    if (same) return false;
    OpenPane(con, 1, HeardRow, 80, HeardRow, Black, White);
    con.WriteText(heard.substr(0, HeardWidth));
    return true;
}

void ShowPracticeSheet(Console& con, const std::vector<std::string>& lines, std::string_view fileName) {
    OpenPane(con, 1, 1, 80, 25, Black, LightGray);
    const std::size_t shown = std::min(lines.size(), static_cast<std::size_t>(SheetRows));
    for (std::size_t i = 0; i < shown; ++i) {
        con.SetWindow(1, static_cast<int>(i) + 1, 80, static_cast<int>(i) + 1);
        con.WriteText(std::string_view(lines[i]).substr(0, HeardWidth));
    }
    con.SetWindow(1, PromptRow, 80, PromptRow);
    con.SetTextColour(White);
    const std::string more = lines.size() > shown ? "More in " : "The sheet is in ";
    con.WriteText(more + std::string(fileName) + ". Press a key.");
}

}  // namespace talven
