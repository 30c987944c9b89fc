// Logging a QSO: Enter and F12, the normalising of the fields, the counters, the log line
// written at once, the line kept in memory, and the next number to send.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "model/qso.h"
#include "model/state.h"
#include "sys/folder.h"

namespace talven {

// 1 if CallField is not empty, plus 2 if NumberField is not empty.
int FieldsFilled(const ContestState& st);
// Enter: completes a short call, moves between the fields, or asks for the QSO to be
// logged when both are filled and the call is plausible.
void EnterKey(Console& con, ContestState& st);
// Enter that did no more than tell a duplicate "QSO B4": a typed suffix is completed as
// Enter completes it, the fields stay and the QSO is not logged.
void KeepQsoOpen(Console& con, ContestState& st);
// F12: as Enter, but logs the call exactly as typed.
void F12Key(Console& con, ContestState& st);

// Logs the QSO of the entry fields and gives it. Its log line is appended to the log,
// flushed to the disk and the file closed before anything of the QSO is counted or kept,
// so a QSO the screen shows as logged is always on disk; its line in the frequency file
// follows, when that is kept. A log that cannot be opened ends the program with
// "DISK WRITING ERROR " and nothing changed; a failed write ends it through the run-time
// error report. tag brings the radio's frequency and mode, and takes the QSO's identifier.
Qso AppendQso(Console& con, ContestState& st, const Folder& dir, QsoTag& tag);
// Counts the QSO, already on disk, in the rate and the scores, enters the station and keeps
// the QSO in memory (by its log line when the store has no room) with its tag.
void LogQso(ContestState& st, Qso qso, const QsoTag& tag);
// SentNumber := RelayDigits and the own two characters; shown in the status line.
void NextSentNumber(Console& con, ContestState& st);

}  // namespace talven
