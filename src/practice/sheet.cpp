// The practice sheet's layout.
#include "practice/sheet.h"

#include "model/formats.h"

namespace talven {
namespace {

constexpr int MinutesOfDay = 24 * 60;
// The findings stand from this column, under their heading.
constexpr std::size_t FindingColumn = 33;

std::string Clock(int minuteOfDay) {
    const int m = ((minuteOfDay % MinutesOfDay) + MinutesOfDay) % MinutesOfDay;
    std::string text = std::to_string(100 + m / 60).substr(1) + ":" + std::to_string(100 + m % 60).substr(1);
    return text;
}

std::string Elapsed(int seconds) {
    return std::to_string(seconds / 60) + ":" + std::to_string(100 + seconds % 60).substr(1);
}

std::string Padded(std::string text, std::size_t width) {
    text.resize(std::max(width, text.size()), ' ');
    return text;
}

std::string Figure(std::string_view label, const std::string& value) {
    return Padded(std::string(label), 16) + ": " + value;
}

}  // namespace

std::vector<std::string> PracticeSheetLines(const SheetFacts& f, const std::vector<CheckedQso>& log,
                                            const Judgement& j) {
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
        "  Nr Time  Call      Sent Rcvd  Found",
    };
    for (std::size_t i = 0; i < log.size(); ++i) {
        const CheckedQso& q = log[i];
        const Verdict& v = j.verdicts[i];
        std::string line = RightAligned(static_cast<long>(i + 1), 4) + " " + Clock(q.minuteOfDay) + " " +
                           Padded(q.call, 9) + " " + Padded(q.sent, 4) + " " + Padded(q.received, 4) + "  ";
        if (v.Right()) {
            lines.push_back(line + (v.stationMiscopied ? "right; " + MiscopyText(v) : "right"));
            continue;
        }
        for (const Fault fault : v.faults) {
            lines.push_back(line + FaultText(fault, v));
            line = std::string(FindingColumn - 1, ' ');
        }
        if (v.stationMiscopied) lines.push_back(line + MiscopyText(v));
    }
    lines.emplace_back("");
    lines.emplace_back("QSOs per 10 minutes:");
    for (std::size_t b = 0; b < j.perTenMinutes.size(); ++b)
        lines.push_back("  " + Clock(f.startMinuteOfDay + static_cast<int>(b) * 10) +
                        RightAligned(j.perTenMinutes[b], 5));
    return lines;
}

std::string PracticeSheetText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text.append(line).append(LineEnd);
    return text;
}

}  // namespace talven
