// The practice in the logger: its start once the own call is known, each QSO logged tied
// to the station worked, and the station line's part.
#pragma once

#include <string>

#include "app/logger.h"
#include "model/qso.h"

namespace talven {

// Starts the pile-up with the own call and the folder's station list.
void BeginPractice(Logger& lg);
// The QSO just logged, at its place in the log, belongs to the station in the QSO.
void NotePracticeQso(Logger& lg, const Qso& qso);
// A key of the operator's on the main screen, for the practice's figures.
void NotePracticeKey(Logger& lg);
// "PRACTICE", the time practised and the raw score, for the station line; empty in a contest.
std::string PracticeLead(Logger& lg);

}  // namespace talven
