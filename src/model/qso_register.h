// Registering one QSO: the counts, the station with its duplicate rule, and the line kept in
// memory; shared by live logging, the loading of the log and its rewrite.
#pragma once

#include <string_view>

#include "model/qso.h"
#include "model/state.h"

namespace talven {

// Counts the QSO on its band, in the current tour and in total (a duplicate counts as a QSO
// all the same), enters its station by the duplicate rule and gives its point mark.
// MinuteCounts is left to live logging: QSOs read back do not count towards the rate.
char RegisterQso(ContestState& st, const Qso& qso);

// Whether the store takes one more QSO line: below QsoCapacity and below its size.
bool StoreHasRoom(const ContestState& st);

// Puts a QSO line, with the year and the mode the QSO was logged with, into the next slot of
// QsoLineStore; false when the store has no room or memory has no block for it.
bool StoreQsoLine(ContestState& st, std::string_view qsoLine, std::string_view year, int mode);

// Keeps a QSO in memory by its QSO line, or else by its log line among UnstoredLogLines.
void KeepQsoLine(ContestState& st, std::string_view qsoLine, std::string_view year, int mode, std::string_view logLine);
// Keeps the QSO in memory by its memory line, or else by its log line.
void KeepQso(ContestState& st, const Qso& qso);

}  // namespace talven
