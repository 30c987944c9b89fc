// The practice in the logger: its start once the own call is known, each QSO logged tied
// to the station worked, the station line's part, and the sheet as the log stands.
#pragma once

#include <string>
#include <vector>

#include "core/logger.h"
#include "practice/checker.h"

namespace talven {

// Starts the pile-up with the own call and the folder's station list.
void BeginPractice(Logger& lg);
// The QSO just logged, at its place in the log, belongs to the station in the QSO.
void NotePracticeQso(Logger& lg);
// "PRACTICE", the time practised and the raw score, for the station line; empty in a contest.
std::string PracticeLead(Logger& lg);
// The QSOs held in memory as the checker reads them.
std::vector<CheckedQso> CheckedLog(const ContestState& st);
// The practice sheet's lines as the log stands now.
std::vector<std::string> PracticeSheetNow(Logger& lg);

}  // namespace talven
