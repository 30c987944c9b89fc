// What an operator types on the main screen, and what the log file then holds, for
// scenarios that drive the whole program by keys alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"
#include "model/formats.h"
#include "scenario/harness.h"

namespace talven::testing {

constexpr int StatusLineRow = 21;

// Columns of a QSO line in the log file, counted from 0.
constexpr std::size_t LogCallAt = 29, LogSentAt = 41, LogReceivedAt = 50, LogMarkAt = 60;

// A QSO as typed: the call, Tab, the number received, Enter.
inline HeadlessConsole& LogByKeys(Scenario& sc, std::string_view call, std::string_view received) {
    return sc.con.Type(call).Key(TabCode).Type(received).Key(EnterCode);
}

// The QSO lines of a log file, without header or footer.
inline std::vector<std::string> QsoLines(const std::string& log) {
    std::vector<std::string> lines;
    for (std::string_view line : SplitLines(log))
        if (IsQsoLine(line)) lines.emplace_back(line);
    return lines;
}

// The nine characters of a call as the log and the screen show it.
inline std::string Call9(std::string_view call) {
    std::string padded(call);
    padded.resize(9, ' ');
    return padded;
}

// The tour banner's cells, White on Red at columns 46-55 of the status line.
inline bool BannerStands(const Scenario& sc) {
    if (sc.Row(StatusLineRow, 46, 55) != " NEW TOUR ") return false;
    for (int x = 46; x <= 55; ++x)
        if (sc.TextColourAt(x, StatusLineRow) != White || sc.BackColourAt(x, StatusLineRow) != Red) return false;
    return true;
}

// The alert area (columns 46-55) blank in the status line's LightGray.
inline bool AlertAreaBlank(const Scenario& sc) {
    if (sc.Row(StatusLineRow, 46, 55) != std::string(10, ' ')) return false;
    for (int x = 46; x <= 55; ++x)
        if (sc.BackColourAt(x, StatusLineRow) != LightGray) return false;
    return true;
}

// The whole side panel blank in Blue.
inline bool SidePanelBlank(const Scenario& sc) {
    for (int y = 2; y <= 20; ++y) {
        if (sc.Row(y, 58, 80) != std::string(23, ' ')) return false;
        for (int x = 58; x <= 80; ++x)
            if (sc.BackColourAt(x, y) != Blue) return false;
    }
    return true;
}

}  // namespace talven::testing
