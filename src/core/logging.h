// Logging a QSO: Enter and F12, the normalising of the fields, the counters, the log line
// written at once, the line kept in memory, and the next number to send.
#pragma once

#include <string>
#include <string_view>

#include "core/logger.h"

namespace talven {

// 1 if CallField is not empty, plus 2 if NumberField is not empty.
int FieldsFilled(const ContestState& st);
void EnterKey(Logger& lg);
void F12Key(Logger& lg);
// Opens the log for appending, logs the QSO into it and closes it; a log that cannot be
// opened ends the program with "DISK WRITING ERROR ".
void AppendQso(Logger& lg);
void LogQso(Logger& lg);
// The received number as typed, widened to four characters by its two halves.
std::string WidenNumber(std::string_view typed);
// Builds the log line of the QSO in the entry fields, and keeps its QSO line in memory
// while room allows.
std::string BuildQsoLines(Logger& lg, char pointMark);
// SentNumber := RelayDigits and the own two characters; shown in the status line.
void NextSentNumber(Logger& lg);

}  // namespace talven
