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
                      "Runtime error " + std::to_string(code) + ": " + why + "; " + st.contest.LogFile + " and " +
                          BackupFileName(st.contest.LogBaseName) + " are left as they were.",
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
    const std::string& logName = st.contest.LogFile;
    const std::string backupName = BackupFileName(st.contest.LogBaseName);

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
    if (int err = dir.ReplaceDurably(st.contest.LogFile, content); err != 0)
        RunTimeReplaceError(dir, err, FileOperation::Create, st.contest.LogFile);
}

// The clock carries on from the last QSO's time, and the number to send from its exchange.
void TakeOverLoadedTimes(ContestState& st, const LoadState& load) {
    if (load.tours.found) {
        st.contest.LastHour = static_cast<std::int16_t>(load.tours.lastHour);
        st.contest.LastMinute = static_cast<std::uint16_t>(load.tours.lastMinute);
    }
    if (load.last) {
        st.contest.RelayDigits = RelayDigitsOf(*load.last);
        st.contest.SentNumber = st.contest.RelayDigits + std::string(Field(load.last->sent, Column{3, 2}));
    }
}

}  // namespace

void LoadLog(ContestState& st, const Folder& dir, LoadHost& host) {
    st.contest.LogBaseName = MakeLogBaseName(st.contest.OwnCall);
    st.contest.LogFile = LogFileName(st.contest.LogBaseName);
    RemoveOwnTemporaries(dir);

    // The station list before the rotation: a list that is refused stops the start-up
    // with the log and the backup as they were.
    ResetCounts(st, dir);
    std::optional<std::string> previous = TakePreviousLog(st, dir);
    st.contest.UnstoredLogLines.clear();

    LoadState load;
    load.newLog = LogHeaderText(st.contest.OwnCall);
    st.contest.UnstoredTags.clear();
    const FrequencyFileRead frequencyFile = ReadFrequencyFile(dir, st.contest.LogBaseName);
    st.contest.FrequencyFileUnread = frequencyFile.unread;
    if (frequencyFile.unread || frequencyFile.oversized || !frequencyFile.content.empty())
        st.contest.KeepsFrequencies = true;
    load.frequencies = FrequencyBook(frequencyFile.content);
    if (previous) {
        host.ShowReading(st);
        // A QSO line read before any line gave a date has today's: a log line must open
        // with a date field, or the band would be read from its mode column the next time
        // the log is read.
        load.date = LogDateText(host.Today());
        for (std::string_view line : SplitLines(*previous))
            if (IsQsoLine(line)) ParseLogLine(st, load, line);
        TakeOverLoadedTimes(st, load);
        WriteNewLog(st, dir, load.newLog);
        if (st.contest.KeepsFrequencies && !st.contest.FrequencyFileUnread)
            ReplaceFrequencyFile(dir, st.contest.LogBaseName, load.newFrequencies);
    } else {
        WriteNewLog(st, dir, load.newLog);
        // No QSO has a line in it; appended to as it is, it would never be read again.
        if (frequencyFile.oversized) ReplaceFrequencyFile(dir, st.contest.LogBaseName, "");
        st.contest.RelayDigits = "00";
        st.contest.SentNumber = "0000";
        host.ConfirmNotFound(st);
    }
}

void ResetCounts(ContestState& st, const Folder& dir) {
    st.contest.BandStats.fill(Score{});
    st.contest.TourStats.fill(Score{});
    st.contest.Totals = Score{};
    st.contest.StationCount = 0;
    st.contest.TourIndex = 1;
    LoadStationList(st, dir);
}

void ParseLogLine(ContestState& st, LoadState& load, std::string_view line) {
    const LogLineFields fields = ReadLogLine(line);
    if (fields.hasDate) load.date = fields.date;
    st.contest.CurrentBand = static_cast<std::int8_t>(fields.band);
    // The year and the mode are those the line was logged with, not this run's.
    const Qso qso = QsoOfLogLine(fields, load.date);
    ReplayTour(st, load.tours, qso);
    if (fields.hasCall) AddLoadedQso(st, load, qso);
}

void AddLoadedQso(ContestState& st, LoadState& load, Qso qso) {
    qso.pointMark = RegisterQso(st, qso);
    const std::string logLine = LogLineOf(qso);
    const std::string key = QsoKeyOf(logLine);
    QsoTag tag = load.frequencies.Take(key, qso.band).value_or(QsoTag{});
    for (int attempt = 0; tag.id == 0 || load.idsUsed.contains(tag.id); ++attempt)
        tag.id = DerivedQsoId(st.contest.OwnCall.view(), key, attempt);
    load.idsUsed.insert(tag.id);
    KeepQso(st, qso, tag);
    load.newLog.append(logLine).append(LineEnd);
    load.newFrequencies.append(FrequencyLine(key, tag)).append(LineEnd);
    load.last = std::move(qso);
}

}  // namespace talven
