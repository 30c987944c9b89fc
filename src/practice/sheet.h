// The practice sheet: the settings it ran with, the scores, each QSO with what the log
// checker found, and the operator's figures for the whole and for each ten minutes.
#pragma once

#include <string>
#include <vector>

#include "practice/checker.h"
#include "practice/figures.h"

namespace talven {

struct SheetFacts {
    std::string ownCall;
    PracticeSettings settings;
    int startMinuteOfDay = 0;
    int elapsedSeconds = 0;
    int claimed = 0;  // the points of the summary sheet
};

// The sheet's lines, without line ends, none longer than 79 characters.
std::vector<std::string> PracticeSheetLines(const SheetFacts& facts, const std::vector<CheckedQso>& log,
                                            const Judgement& judgement, const OperatorFigures& figures);
// The sheet as a screen of rows shows it: all of it where it fits; else its head to the QSO
// lines' heading, the first QSO lines that leave room, and the operator's figures, which
// matter most at a glance.
std::vector<std::string> SheetForScreen(const std::vector<std::string>& lines, std::size_t rows);
// The lines joined, each ending CR LF, as the file holds them.
std::string PracticeSheetText(const std::vector<std::string>& lines);
// The sheet's file: the log's base name and ".prc".
inline std::string PracticeSheetFileName(std::string_view base) { return std::string(base) + ".prc"; }

}  // namespace talven
