// Writing the Cabrillo and ADIF files from one reading of a log.
#include "logfile/exports.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <system_error>

#include "logfile/adif.h"
#include "logfile/cabrillo.h"
#include "logfile/frequency_file.h"
#include "logfile/loader.h"
#include "model/calendar.h"
#include "model/formats.h"
#include "sys/folder_lock.h"
#include "sys/run_time_error.h"
#include "sys/system_folder.h"

namespace talven {
namespace {

constexpr std::string_view LogTitleLine = "Contest: TALVEN CONTEST";
constexpr std::string_view StationLinePrefix = "Station: ";
constexpr std::string_view FooterScorePrefix = "TOTAL SCORE:";

struct ExportTexts {
    std::string cabrillo;
    std::string adif;
};

ExportTexts TextsOf(const ContestState& st, std::string_view log, std::string_view frequencies,
                    std::string_view dateBeforeAny, const StationDetails& details, const CalendarDay& date,
                    const ClockTime& time) {
    const std::vector<Qso> qsos = QsosInTimeOrder(log, dateBeforeAny, frequencies);
    return {CabrilloText(st, qsos, details), AdifText(st.contest.OwnCall.view(), qsos, date, time)};
}

// Whether a line after the title and the station line belongs in a log: a line of the
// header or the footer, an empty one, or a QSO line long enough for a call.
bool IsLogLine(std::string_view line, const std::vector<std::string_view>& headerLines) {
    if (line.empty() || line.starts_with(FooterScorePrefix)) return true;
    for (std::string_view header : headerLines)
        if (line == header) return true;
    return IsQsoLine(line) && ReadLogLine(line).hasCall;
}

// The own call of a log's station line; none, with the reason, for a file that is not a
// log: one that does not open with the log header, or that has a line which is neither a
// line of the header or the footer nor a QSO.
std::optional<std::string> OwnCallOfLog(std::string_view content, std::string& reason) {
    const std::vector<std::string_view> lines = SplitLines(content);
    if (lines.size() < 2 || lines[0] != LogTitleLine || !lines[1].starts_with(StationLinePrefix) ||
        WithoutTrailingBlanks(lines[1].substr(StationLinePrefix.size())).empty()) {
        reason = "it does not open with a log's header (\"" + std::string(LogTitleLine) + "\", then the station)";
        return std::nullopt;
    }
    std::string call = WithoutTrailingBlanks(lines[1].substr(StationLinePrefix.size()));
    const std::string header = LogHeaderText(call);
    const std::vector<std::string_view> headerLines = SplitLines(header);
    for (std::size_t i = 2; i < lines.size(); ++i)
        if (!IsLogLine(lines[i], headerLines)) {
            reason = "line " + std::to_string(i + 1) + " is neither a QSO nor a line of a log's header or footer";
            return std::nullopt;
        }
    return call;
}

// The points the log scores, counted as a start-up counts them when it reads the log back.
void ScoreAsAStartUp(ContestState& st, std::string_view log, std::string_view dateBeforeAny) {
    LoadState load;
    load.date = dateBeforeAny;
    for (std::string_view line : SplitLines(log))
        if (IsQsoLine(line)) ParseLogLine(st, load, line);
}

std::string Failure(const std::string& what, const std::string& path, int err) {
    return "cannot " + what + " " + path + ": " + std::strerror(err);
}

// Writes one export afresh over an older one, but never over one made read-only: the
// copy kept as it was sent to the log robot, say. Empty when it is written, else why not,
// the file named with shownPrefix (the folder it is in) before it.
std::string WriteExport(const Folder& dir, const std::string& name, std::string_view text,
                        const std::string& shownPrefix) {
    if (dir.IsReadOnly(name)) return "cannot write " + shownPrefix + name + ": it is read-only";
    const int err = dir.ReplaceDurably(name, text);
    if (err == 0) return {};
    const FailedFileCall failed = ReplacementFailedOn(dir, name, FileOperation::Write);
    return Failure(failed.operation == FileOperation::Create ? "create" : "write", shownPrefix + failed.file, err);
}

// Both exports, the Cabrillo file first; a failure of one leaves the other to be written.
ExportResult WriteExports(const Folder& dir, const ExportTexts& texts, const std::string& cabrilloName,
                          const std::string& adifName, const std::string& shownPrefix) {
    ExportResult result;
    for (const auto& [name, text] : {std::pair{&cabrilloName, &texts.cabrillo}, std::pair{&adifName, &texts.adif}}) {
        const std::string failure = WriteExport(dir, *name, *text, shownPrefix);
        if (failure.empty()) result.written.push_back(shownPrefix + *name);
        else result.error += (result.error.empty() ? "" : "; ") + failure;
    }
    return result;
}

// The names of the exports of the file name, whose header gives the base name: those of
// the base name, as the quit writes them from its log; but name's own (name and the
// ending) when that log stands beside a file that is not it, a backup say, since those
// names are the log's exports then, or when one of them is name itself.
std::pair<std::string, std::string> ExportNames(const SystemFolder& dir, const std::string& name,
                                                const std::string& base) {
    const std::string cabrillo = CabrilloFileName(base), adif = AdifFileName(base);
    const std::vector<std::string> names = dir.Names();
    const bool besideItsLog = name != LogFileName(base) && std::ranges::find(names, LogFileName(base)) != names.end();
    if (besideItsLog || dir.SameFile(name, cabrillo) || dir.SameFile(name, adif))
        return {CabrilloFileName(name), AdifFileName(name)};
    return {cabrillo, adif};
}

// An export refused because its name leads to the very file it is made from.
ExportResult OverItsOwnInput(const std::string& shownName, const std::string& logPath) {
    ExportResult result;
    result.error = "cannot write " + shownName + " over its own input " + logPath;
    return result;
}

}  // namespace

std::string WriteExportFiles(const ContestState& st, const Folder& dir, const StationDetails& details,
                             const CalendarDay& date, const ClockTime& time) {
    const WholeFile log = dir.ReadWholeFile(st.contest.LogFile, LogSizeLimit);
    if (!log.opened) RunTimeFileError(log.err, FileOperation::Open, st.contest.LogFile);
    if (log.refusal != FileRefusal::None) RunTimeRefusal(st.contest.LogFile, log.refusal, LogSizeLimit);
    if (log.err != 0) RunTimeFileError(log.err, FileOperation::Read, st.contest.LogFile);
    // As at a start-up, a QSO line before any line with a date has today's.
    const std::string today = st.contest.DateText + "." + st.contest.ContestYear;
    const ExportTexts texts =
        TextsOf(st, log.content, ReadFrequencyFile(dir, st.contest.LogBaseName).content, today, details, date, time);
    return WriteExports(dir, texts, CabrilloFileName(st.contest.LogBaseName), AdifFileName(st.contest.LogBaseName), "")
        .error;
}

ExportResult ExportLogFile(const std::string& logPath, const StationDetails& details, const CalendarDay& date,
                           const ClockTime& time) {
    ExportResult result;
    const std::size_t slash = logPath.rfind('/');
    const std::string folderPath = slash == std::string::npos ? "." : slash == 0 ? "/" : logPath.substr(0, slash);
    const std::string name = slash == std::string::npos ? logPath : logPath.substr(slash + 1);
    const std::string prefix = slash == std::string::npos ? "" : logPath.substr(0, slash + 1);
    std::optional<SystemFolder> dir;
    try {
        dir.emplace(folderPath);
    } catch (const std::system_error& e) {
        result.error = Failure("open the folder of", logPath, e.code().value());
        return result;
    }
    const FolderLock lock(folderPath);
    if (lock.Result() == FolderLock::Outcome::HeldElsewhere) {
        result.folderHeld = true;
        result.error = "talven is running in this folder";
        if (lock.Holder() != 0) result.error += " (process " + std::to_string(lock.Holder()) + ")";
        result.error += "; quit it first";
        return result;
    }
    const WholeFile log = dir->ReadWholeFile(name, LogSizeLimit);
    if (log.refusal != FileRefusal::None) {
        result.error = RefusalText(logPath, log.refusal, LogSizeLimit);
        return result;
    }
    if (log.err != 0) {
        result.error = Failure(log.opened ? "read" : "open", logPath, log.err);
        return result;
    }
    std::string reason;
    const std::optional<std::string> ownCall = OwnCallOfLog(log.content, reason);
    if (!ownCall) {
        result.error = logPath + " is not a log: " + reason;
        return result;
    }

    // The log's own day is unknown; QSO lines before any dated one take the export's, as
    // they take the day of a start-up.
    auto st = std::make_unique<ContestState>();
    st->contest.OwnCall = *ownCall;
    SetContestDate(*st, date);
    const std::string today = st->contest.DateText + "." + st->contest.ContestYear;
    ScoreAsAStartUp(*st, log.content, today);

    const std::string base = MakeLogBaseName(st->contest.OwnCall);
    const auto [cabrilloName, adifName] = ExportNames(*dir, name, base);
    // A name that leads to the input still, through links, is never written.
    for (const std::string& file : {cabrilloName, adifName})
        if (dir->SameFile(name, file)) return OverItsOwnInput(prefix + file, logPath);
    const ExportTexts texts =
        TextsOf(*st, log.content, ReadFrequencyFile(*dir, base).content, today, details, date, time);
    return WriteExports(*dir, texts, cabrilloName, adifName, prefix);
}

}  // namespace talven
