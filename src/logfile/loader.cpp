// Loading the log at start-up.
#include "logfile/loader.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "model/calendar.h"
#include "model/formats.h"
#include "model/record_station.h"
#include "model/tours.h"
#include "logfile/config.h"
#include "logfile/station_list.h"
#include "sys/program_exit.h"
#include "sys/run_time_error.h"
#include "sys/folder.h"

namespace talven {
namespace {

constexpr int NormalAttributes = 0;

// Ends the start-up before anything of the log or its backup is changed, saying which
// file stopped it.
[[noreturn]] void StopWithFilesKept(const ContestState& st, const std::string& what, int err, FileOperation operation) {
    const std::string& log = st.LogFile;
    const int code = DosErrorCode(err, operation);
    throw ProgramExit{code,
                      "Runtime error " + std::to_string(code) + ": " + what + " (" + std::strerror(err) + "); " + log +
                          " and " + BackupFileName(st.LogBaseName) + " are left as they were.",
                      true};
}

// The previous log's lines, with the log given the backup's name; none when neither a
// log nor a backup is there. A backup without a log is what a start-up interrupted
// between the two renames leaves, and it is read again.
std::optional<std::string> TakePreviousLog(ContestState& st, const Folder& dir) {
    const std::string& logName = st.LogFile;
    const std::string backupName = BackupFileName(st.LogBaseName);

    WholeFile log = dir.ReadWholeFile(logName);
    if (log.opened || log.err != ENOENT) {
        // Read before it is renamed: a log that cannot be read is never moved over the
        // backup, which may be the only other copy of the QSOs.
        if (log.err != 0) StopWithFilesKept(st, "cannot read " + logName, log.err, FileOperation::Read);
        // The rename replaces the old backup in one step, so that a log or a backup
        // always holds every QSO.
        if (int err = dir.Rename(logName, backupName); err != 0)
            StopWithFilesKept(st, "cannot rename " + logName + " to " + backupName, err, FileOperation::Write);
        dir.SetFileAttributes(backupName, NormalAttributes);
        dir.SyncFolder();
        return std::move(log.content);
    }

    WholeFile backup = dir.ReadWholeFile(backupName);
    if (!backup.opened && backup.err == ENOENT) return std::nullopt;
    if (backup.err != 0) StopWithFilesKept(st, "cannot read " + backupName, backup.err, FileOperation::Read);
    return std::move(backup.content);
}

void WriteNewLog(ContestState& st, const Folder& dir, const std::string& content) {
    if (int err = dir.ReplaceDurably(st.LogFile, content); err != 0)
        RunTimeFileError(err, FileOperation::Create, st.LogFile);
}

// Today's date as a log line writes it, for QSO lines read before any line gave a date:
// a log line must open with a date field, or the band would be read from its mode
// column the next time the log is read.
std::string TodaysLogDate(ContestState& st, const CalendarDay& today) {
    SetContestDate(st, today);
    return st.DateText + "." + st.ContestYear;
}

}  // namespace

void LoadLog(ContestState& st, const Folder& dir, LoadHost& host) {
    st.LogBaseName = MakeLogBaseName(st.OwnCall);
    st.LogFile = LogFileName(st.LogBaseName);
    // Left by a run killed while it wrote the new log, the summary, the Cabrillo file or the
    // configuration; the file each was to replace still holds everything it held.
    for (const std::string& name : {st.LogFile, SummaryFileName(st.LogBaseName), CabrilloFileName(st.LogBaseName),
                                    std::string(ConfigFileName)})
        dir.Remove(Folder::TemporaryName(name));

    std::optional<std::string> previous = TakePreviousLog(st, dir);
    ResetCounts(st, dir);
    st.UnstoredLogLines.clear();

    LoadState load;
    load.newLog = LogHeaderText(st.OwnCall);
    if (previous) {
        host.ShowReading(st);
        load.date = TodaysLogDate(st, host.Today());
        for (std::string_view line : SplitLines(*previous))
            if (IsQsoLine(line)) ParseLogLine(st, load, line);
        if (load.qsosRead > 0) {
            st.RelayDigits = st.NumberField.Sub(3, 2);
            st.SentNumber = st.RelayDigits + st.SentNumber.Sub(3, 2);
        }
        WriteNewLog(st, dir, load.newLog);
    } else {
        WriteNewLog(st, dir, load.newLog);
        st.RelayDigits = "00";
        st.SentNumber = "0000";
        host.ConfirmNotFound(st);
    }
}

void ResetCounts(ContestState& st, const Folder& dir) {
    st.BandStats.fill(Score{});
    st.TourStats.fill(Score{});
    st.Totals = Score{};
    st.StationCount = 0;
    st.TourIndex = 1;
    LoadStationList(st, dir);
}

void ParseLogLine(ContestState& st, LoadState& load, std::string_view line) {
    const LogLineFields fields = ReadLogLine(line);
    if (fields.hasDate) load.date = fields.date;
    st.CurrentBand = static_cast<std::int8_t>(fields.band);
    load.mode = fields.cw ? 1 : 2;

    if (fields.hasTime) {
        st.TimeText = fields.time;
        // A tour ends at every change of the hour and at every passage of minute 30;
        // one change of hour is one new tour, however many boundaries it jumps.
        if (fields.hourValid && fields.hour != st.LastHour) {
            st.LastHour = static_cast<std::int16_t>(fields.hour);
            StartNewTour(st);
        } else if (fields.minuteValid && fields.minute > 29 && st.LastMinute < 30) {
            StartNewTour(st);
        }
        st.LastMinute = static_cast<std::uint16_t>(fields.minute);
    }
    if (!fields.hasCall) return;

    st.CallField = fields.call;
    st.SentNumber = fields.sent;
    st.NumberField = fields.received;
    AddLoadedQso(st, load);
}

void AddLoadedQso(ContestState& st, LoadState& load) {
    const int band = st.CurrentBand;
    st.DupeFlag = 0;
    char pointMark = '1';
    ++st.BandStats[band].QSOs;
    ++st.TourStats[st.TourIndex].QSOs;
    ++st.Totals.QSOs;
    RecordStation(st, band, pointMark);

    // The year and the mode are those the line was logged with, not this run's.
    std::string logLine = MakeLogLine(load.date, BandName[band], ModeName[load.mode], st.TimeText, st.CallField,
                                      st.SentNumber, st.NumberField, pointMark);
    st.DateText = Copy(load.date, 1, 6);
    ++load.qsosRead;

    bool stored = false;
    if (st.QsoCount < st.QsoCapacity && st.QsoCount < QsoStoreSize && st.UnstoredLogLines.empty()) {
        std::unique_ptr<StoredQso> qso(new (std::nothrow) StoredQso);
        if (qso) {
            qso->line = MakeQsoLine(st.DateText, BandName[band], st.TimeText, st.CallField, st.SentNumber,
                                    st.NumberField, pointMark);
            qso->year = Copy(load.date, 8, 4);
            qso->mode = load.mode;
            st.QsoLineStore[++st.QsoCount] = std::move(qso);
            stored = true;
        }
    }
    // A QSO without a place in memory still belongs in every log written afresh.
    if (!stored) st.UnstoredLogLines.push_back(logLine);
    load.newLog.append(logLine).append(LineEnd);
}

}  // namespace talven
