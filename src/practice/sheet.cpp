// The practice sheet's layout.
#include "practice/sheet.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/formats.h"

namespace talven {
namespace {

// Lays out the practice sheet as lines of fixed columns and cuts it down to a screen.
// PracticeSheetLines writes the head, the QSOs with their verdicts and the figures, all from
// results worked out beforehand, with the small helpers doing the padding and rounding.
// SheetForScreen finds the parts again in the finished lines by the two heading texts below, so
// the layout and the search must change together. PracticeSheetText joins the lines for the file.
constexpr int MinutesOfDay = 24 * 60;
// The findings stand from this column, under their heading.
constexpr std::size_t FindingColumn = 33;
// Matches the widths of a QSO line: 4+1+5+1+9+1+4+1+4+2 is 32 characters, so "Found" starts at
// FindingColumn.
constexpr std::string_view QsoHeading = "  Nr Time  Call      Sent Rcvd  Found";
constexpr std::string_view FiguresHeading = "Figures ";

std::string Clock(int minuteOfDay) {
    // The second remainder brings a negative minute into the day: -5 becomes 1435, or 23:55. A
    // stretch past midnight wraps too: 1445 gives 00:05.
    const int m = ((minuteOfDay % MinutesOfDay) + MinutesOfDay) % MinutesOfDay;
    // Adding 100 and dropping the first digit keeps the leading zero: 5 becomes 105, then "05".
    std::string text = std::to_string(100 + m / 60).substr(1) + ":" + std::to_string(100 + m % 60).substr(1);
    return text;
}

std::string Elapsed(int seconds) {
    // Minutes do not turn into hours: 3725 seconds give "62:05".
    return std::to_string(seconds / 60) + ":" + std::to_string(100 + seconds % 60).substr(1);
}

std::string Padded(std::string text, std::size_t width) {
    // Text longer than the width is kept whole and pushes the columns after it to the right.
    text.resize(std::max(width, text.size()), ' ');
    return text;
}

std::string Figure(std::string_view label, const std::string& value) {
    return Padded(std::string(label), 16) + ": " + value;
}

// The figures' columns: the stretch, then each figure right-aligned in its width.
constexpr std::size_t StretchWidth = 12;
// With StretchWidth these add up to 79, the longest line the sheet allows: a wider column must
// take its room from another.
constexpr std::array<int, 8> FigureWidths = {5, 9, 8, 9, 9, 10, 8, 9};

std::string FigureRow(std::string stretch, const std::array<std::string, 8>& values) {
    std::string row = Padded(std::move(stretch), StretchWidth);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The widths are unsigned, so the comparison below must come before the subtraction; a
        // value too wide gets no blanks.
        const std::size_t width = static_cast<std::size_t>(FigureWidths[i]);
        row += std::string(width > values[i].size() ? width - values[i].size() : 0, ' ') + values[i];
    }
    return row;
}

std::string Share(int part, int whole) {
    // Half of whole is added to round to the nearest: 2 of 3 is (200 + 1) / 3, or "67%". With
    // nothing to judge a dash stands for the share.
    return whole == 0 ? "-" : std::to_string((part * 100 + whole / 2) / whole) + "%";
}

// A figure with as many decimals as asked.
std::string Decimal(double value, int decimals) {
    const long scale = decimals == 1 ? 10 : 100;
    // Rounded before it is split, so that a carry reaches the whole part: 2.96 to one decimal is
    // 30 tenths, "3.0". Adding scale to the remainder keeps zeros, as in 1.04, where 104 gives
    // "04".
    const long scaled = std::lround(value * static_cast<double>(scale));
    std::string fraction = std::to_string(scale + scaled % scale).substr(1);
    return std::to_string(scaled / scale) + "." + fraction;
}

std::string FiguresLine(std::string stretch, const Figures& f) {
    // The values stand in the order of the two heading rows that PracticeSheetLines writes; a dash
    // marks a figure that has nothing to be worked out from.
    return FigureRow(
        std::move(stretch),
        {std::to_string(f.qsos), std::to_string(std::lround(f.perHour)), Share(f.callsRight, f.judged),
         Share(f.numbersRight, f.judged), f.qsos == 0 ? "-" : Decimal(static_cast<double>(f.repeats) / f.qsos, 2),
         f.medianReaction ? Decimal(static_cast<double>(f.medianReaction->count()) / 1000, 1) + " s" : "-",
         std::to_string(f.bustedCalls), std::to_string(f.wrongNumbers)});
}

// "3: 2 one character wrong, 1 a character missing", wrapped under its label.
void AddKinds(std::vector<std::string>& lines, std::string_view label, int total,
              const std::map<std::string, int>& kinds) {
    std::string line = Figure(label, std::to_string(total));
    // As wide as Figure's label and its ": " (16 + 2), so wrapped kinds line up under the first.
    const std::string more(18, ' ');
    bool first = true;
    for (const auto& [kind, count] : kinds) {
        const std::string part = (first ? ": " : ", ") + std::to_string(count) + " " + kind;
        if (line.size() + part.size() > 79) {
            lines.push_back(line + (first ? ":" : ","));
            // The separator's mark has stayed on the line above, so its two characters are dropped
            // here.
            line = more + part.substr(2);
        } else {
            line += part;
        }
        first = false;
    }
    // The last line is still unwritten after the loop; with no kinds it holds just the label and
    // the total.
    lines.push_back(line);
}

}  // namespace

std::vector<std::string> PracticeSheetLines(const SheetFacts& f, const std::vector<CheckedQso>& log, const Judgement& j,
                                            const OperatorFigures& figures) {
    std::vector<std::string> lines = {
        "TALVEN CONTEST practice",
        Figure("Station", f.ownCall),
        Figure("Seed", std::to_string(f.settings.seed)),
        Figure("Activity", std::to_string(f.settings.activity)),
        Figure("Difficulty", std::to_string(f.settings.difficulty)),
        Figure("Started", Clock(f.startMinuteOfDay)),
        Figure("Time practised", Elapsed(f.elapsedSeconds)),
        Figure("QSOs logged", std::to_string(log.size())),
        Figure("Claimed score", std::to_string(f.claimed)),
        Figure("Verified score", std::to_string(j.verified)),
        "",
        std::string(QsoHeading),
    };
    for (std::size_t i = 0; i < log.size(); ++i) {
        const CheckedQso& q = log[i];
        // Verdicts are matched to QSOs by place, so there must be one for each QSO of the log, in
        // the same order.
        const Verdict& v = j.verdicts[i];
        std::string line = RightAligned(static_cast<long>(i + 1), 4) + " " + Clock(q.minuteOfDay) + " " +
                           Padded(q.call, 9) + " " + Padded(q.sent, 4) + " " + Padded(q.received, 4) + "  ";
        if (v.Right()) {
            lines.push_back(line + (v.stationMiscopied ? "right; " + MiscopyText(v) : "right"));
            continue;
        }
        for (const Fault fault : v.faults) {
            lines.push_back(line + FaultText(fault, v));
            // Further findings of the same QSO stand under the first, behind 32 blanks instead of
            // its number, time, call and exchanges.
            line = std::string(FindingColumn - 1, ' ');
        }
        if (v.stationMiscopied) lines.push_back(line + MiscopyText(v));
    }
    // SheetForScreen steps back two lines from the "Figures" row to reach this blank, so exactly
    // one heading row may stand between them.
    lines.emplace_back("");
    lines.push_back(FigureRow("", {"", "QSOs", "calls", "numbers", "repeats", "reaction", "busted", "wrong"}));
    lines.push_back(FigureRow("Figures", {"QSOs", "an hour", "right", "right", "a QSO", "median", "calls", "numbers"}));
    lines.push_back(FiguresLine("  whole", figures.whole));
    for (std::size_t b = 0; b < figures.perTenMinutes.size(); ++b)
        lines.push_back(
            FiguresLine("  " + Clock(f.startMinuteOfDay + static_cast<int>(b) * 10), figures.perTenMinutes[b]));
    lines.emplace_back("");
    AddKinds(lines, "Busted calls", figures.whole.bustedCalls, figures.bustedByKind);
    AddKinds(lines, "Wrong numbers", figures.whole.wrongNumbers, figures.wrongByKind);
    return lines;
}

std::vector<std::string> SheetForScreen(const std::vector<std::string>& lines, std::size_t rows) {
    if (lines.size() <= rows) return lines;
    const auto heading = std::find(lines.begin(), lines.end(), QsoHeading);
    const auto figures =
        std::find_if(heading, lines.end(), [](const std::string& line) { return line.starts_with(FiguresHeading); });
    // Even an empty log puts the figures three lines below the heading, after the blank and the
    // first heading row. Anything closer would start the block inside the head, so the first rows
    // are shown plainly.
    if (heading == lines.end() || figures == lines.end() || figures - heading < 3)
        return {lines.begin(), lines.begin() + static_cast<long>(rows)};
    // The head, then the figures' block from the blank and the heading's line above them,
    // as much of it as fits; the QSO lines take the room between.
    const auto head = heading + 1;
    const auto block = figures - 2;
    const std::size_t room = rows - static_cast<std::size_t>(head - lines.begin());
    // On 25 rows the 12-line head leaves 13: a block of 9 lines leaves 4 for QSOs. A block longer
    // than the room loses its last lines, and no QSO is shown.
    const std::size_t figureRows = std::min(room, static_cast<std::size_t>(lines.end() - block));
    // The sheet is longer than the screen here, so the room left over is less than the QSO lines
    // and this range ends before the block.
    std::vector<std::string> shown(lines.begin(), head + static_cast<long>(room - figureRows));
    shown.insert(shown.end(), block, block + static_cast<long>(figureRows));
    return shown;
}

std::string PracticeSheetText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text.append(line).append(LineEnd);
    return text;
}

}  // namespace talven
