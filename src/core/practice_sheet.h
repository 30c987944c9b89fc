// The practice sheet as the contest state stands: the QSOs held in memory read as the log
// checker reads them, judged against the stations' own logs.
#pragma once

#include <string>
#include <vector>

#include "console/console.h"
#include "model/state.h"
#include "practice/checker.h"
#include "practice/session.h"

namespace talven {

// The QSOs held in memory as the checker reads them.
std::vector<CheckedQso> CheckedLog(const ContestState& st);
// The practice sheet's lines as the log stands now.
std::vector<std::string> PracticeSheetNow(Console& con, const ContestState& st, const PracticeSession& practice);

}  // namespace talven
