// Loading the log at start-up: the previous log becomes the backup, is read back QSO by
// QSO with its tours and points re-derived, and is written afresh as the log.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "logfile/frequency_file.h"
#include "model/calendar.h"
#include "model/qso.h"
#include "model/state.h"
#include "model/tours.h"
#include "sys/folder.h"

namespace talven {

// What the load carries from one line of the previous log to the next.
struct LoadState {
    std::string date;  // MMM.DD.YYYY of the last line that carried a date
    TourReplay tours;
    std::optional<Qso> last;                    // the QSO read last, whose exchange the next one carries on
    std::string newLog;                         // the log as it is to be written afresh
    FrequencyBook frequencies;                  // the frequency file's tags, each taken once
    std::unordered_set<std::uint64_t> idsUsed;  // the identifiers of the QSOs read so far
    std::string newFrequencies;                 // the frequency file as it is to be written afresh
};

// What the loader is handed by its caller: the screen that tells how the load goes, and
// the clock's day.
class LoadHost {
public:
    virtual ~LoadHost() = default;
    // The previous log is there and is being read.
    virtual void ShowReading(const ContestState& st) = 0;
    // Neither a log nor a backup is there: the operator confirms with any key.
    virtual void ConfirmNotFound(const ContestState& st) = 0;
    // Today, for QSO lines read before any line gave a date.
    virtual CalendarDay Today() = 0;
};

// Turns the previous log into the backup, rebuilds everything derived from it, and writes
// the log afresh; each QSO takes its tag from the frequency file, which is written afresh
// too when it is kept. A log that cannot be read or given the backup's name stops the program
// with every file as it was.
void LoadLog(ContestState& st, const Folder& dir, LoadHost& host);
// Every count to 0, no station, tour 1, and the station list loaded afresh.
void ResetCounts(ContestState& st, const Folder& dir);
// One QSO line of the previous log: its date and time are taken over, its band becomes the
// current one, and a line long enough for a call is added as a QSO.
void ParseLogLine(ContestState& st, LoadState& load, std::string_view line);
// Counts and scores the QSO, keeps its line in memory when there is room, and adds its log
// line to the new log.
void AddLoadedQso(ContestState& st, LoadState& load, Qso qso);

}  // namespace talven
