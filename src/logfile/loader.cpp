// Loading the log at start-up.
#include "logfile/loader.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "logfile/config.h"
#include "logfile/station_list.h"
#include "model/calendar.h"
#include "model/formats.h"
#include "model/qso_register.h"
#include "model/tours.h"
#include "sys/folder.h"
#include "sys/program_exit.h"
#include "sys/run_time_error.h"

namespace talven {
namespace {

constexpr int NormalAttributes = 0;

// Ends the start-up before anything of the log or its backup is changed, saying which
// file stopped it and why.
[[noreturn]] void StopWithFilesKept(const ContestState& st, const std::string& why, int code) {
    throw ProgramExit{code,
                      "Runtime error " + std::to_string(code) + ": " + why + "; " + st.LogFile + " and " +
                          BackupFileName(st.LogBaseName) + " are left as they were.",
                      true};
}

[[noreturn]] void StopWithFilesKept(const ContestState& st, const std::string& what, int err, FileOperation operation) {
    StopWithFilesKept(st, what + " (" + std::strerror(err) + ")", DosErrorCode(err, operation));
}

// A log or backup that could not be read, or was refused, stops the start-up.
void StopUnlessRead(const ContestState& st, const std::string& name, const WholeFile& file) {
    if (file.refusal != FileRefusal::None)
        StopWithFilesKept(st, RefusalText(name, file.refusal, LogSizeLimit),
                          DosErrorCode(file.err, FileOperation::Open));
    if (file.err != 0) StopWithFilesKept(st, "cannot read " + name, file.err, FileOperation::Read);
}

// Whether name is a temporary file the program writes beside one of its files: a run
// killed while it wrote the file leaves it, under whatever own call that run had.
bool IsOwnTemporary(const std::string& name) {
    // The endings of the files written afresh, whatever the own call before them.
    for (const std::string& ending :
         {LogFileName(""), SummaryFileName(""), CabrilloFileName(""), AdifFileName(""), FrequencyFileName("")}) {
        const std::string temporary = Folder::TemporaryName(ending);
        if (name.size() > temporary.size() && name.ends_with(temporary)) return true;
    }
    return name == Folder::TemporaryName(ConfigFileName);
}

// The file each temporary was to replace still holds everything it held.
void RemoveOwnTemporaries(const Folder& dir) {
    for (const std::string& name : dir.Names())
        if (IsOwnTemporary(name)) dir.Remove(name);
}

// The previous log's lines, with the log given the backup's name; none when neither a
// log nor a backup is there. A backup without a log is what a start-up interrupted
// between the two renames leaves, and it is read again.
std::optional<std::string> TakePreviousLog(ContestState& st, const Folder& dir) {
    const std::string& logName = st.LogFile;
    const std::string backupName = BackupFileName(st.LogBaseName);

    WholeFile log = dir.ReadWholeFile(logName, LogSizeLimit);
    if (log.opened || log.err != ENOENT) {
        // Read before it is renamed: a log that cannot be read is never moved over the
        // backup, which may be the only other copy of the QSOs.
        StopUnlessRead(st, logName, log);
        // The rename replaces the old backup in one step, so that a log or a backup
        // always holds every QSO.
        if (int err = dir.Rename(logName, backupName); err != 0)
            StopWithFilesKept(st, "cannot rename " + logName + " to " + backupName, err, FileOperation::Write);
        dir.SetFileAttributes(backupName, NormalAttributes);
        dir.SyncFolder();
        return std::move(log.content);
    }

    WholeFile backup = dir.ReadWholeFile(backupName, LogSizeLimit);
    if (!backup.opened && backup.err == ENOENT) return std::nullopt;
    StopUnlessRead(st, backupName, backup);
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
    RemoveOwnTemporaries(dir);

    // The station list before the rotation: a list that is refused stops the start-up
    // with the log and the backup as they were.
    ResetCounts(st, dir);
    std::optional<std::string> previous = TakePreviousLog(st, dir);
    st.UnstoredLogLines.clear();
    st.UnstoredTags.clear();

    LoadState load;
    load.newLog = LogHeaderText(st.OwnCall);
    const std::optional<std::string> frequencyFile = ReadFrequencyFile(dir, st.LogBaseName);
    st.FrequencyFileUnread = !frequencyFile;
    if (st.FrequencyFileUnread || !frequencyFile->empty()) st.KeepsFrequencies = true;
    load.frequencies = FrequencyBook(frequencyFile.value_or(""));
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
        if (st.KeepsFrequencies && !st.FrequencyFileUnread)
            ReplaceFrequencyFile(dir, st.LogBaseName, load.newFrequencies);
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
        const TourBoundary boundary =
            TourBoundaryBetween(st.LastHour, st.LastMinute, fields.hour, fields.minute, fields.hourValid);
        if (boundary == TourBoundary::NewHour) st.LastHour = static_cast<std::int16_t>(fields.hour);
        if (boundary != TourBoundary::None) StartNewTour(st);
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
    const char pointMark = RegisterQso(st, band);

    // The year and the mode are those the line was logged with, not this run's.
    const std::string logLine = MakeLogLine(load.date, BandName[band], ModeName[load.mode], st.TimeText, st.CallField,
                                            st.SentNumber, st.NumberField, pointMark);
    st.DateText = Field(load.date, LogDateColumn::MonthAndDay);
    ++load.qsosRead;
    const std::string key = QsoKeyOf(logLine);
    QsoTag tag = load.frequencies.Take(key).value_or(QsoTag{});
    for (int attempt = 0; tag.id == 0 || load.idsUsed.contains(tag.id); ++attempt)
        tag.id = DerivedQsoId(st.OwnCall.view(), key, attempt);
    load.idsUsed.insert(tag.id);
    KeepQsoLine(
        st,
        MakeQsoLine(st.DateText, BandName[band], st.TimeText, st.CallField, st.SentNumber, st.NumberField, pointMark),
        Field(load.date, LogDateColumn::Year), load.mode, logLine, tag);
    load.newLog.append(logLine).append(LineEnd);
    load.newFrequencies.append(FrequencyLine(key, tag)).append(LineEnd);
}

}  // namespace talven
