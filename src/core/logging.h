// Logging a QSO: Enter and F12, the normalising of the fields, the counters, the log line
// written at once, the line kept in memory, and the next number to send.
#pragma once

#include <string>
#include <string_view>

#include "core/logger.h"

namespace talven {

// 1 if CallField is not empty, plus 2 if NumberField is not empty.
int FieldsFilled(const ContestState& st);
// Enter: completes a short call, moves between the fields, or asks for the QSO to be
// logged when both are filled and the call is plausible.
void EnterKey(Logger& lg);
// F12: as Enter, but logs the call exactly as typed.
void F12Key(Logger& lg);

// Logs the QSO of the entry fields. Its log line is appended to the log, flushed to the
// disk and the file closed before anything of the QSO is counted or kept, so a QSO the
// screen shows as logged is always on disk. A log that cannot be opened ends the program
// with "DISK WRITING ERROR " and nothing changed; a failed write ends it through the
// run-time error report.
void AppendQso(Logger& lg);
// Counts the QSO of the entry fields, already on disk as logLine, enters the station and
// keeps its line in memory with its tag.
void LogQso(Logger& lg, std::string_view logLine, const QsoTag& tag);
// A number as typed or edited, widened to four characters by its two halves.
std::string WidenNumber(std::string_view typed);
// Keeps the QSO line of the QSO in the entry fields in memory while room allows; a QSO
// that gets no room keeps its log line in UnstoredLogLines.
void BuildQsoLines(Logger& lg, char pointMark, std::string_view logLine, const QsoTag& tag);
// SentNumber := RelayDigits and the own two characters; shown in the status line.
void NextSentNumber(Logger& lg);

}  // namespace talven
