// Logging a QSO.
#include "core/logging.h"

#include "core/call_check.h"
#include "core/contact_reports.h"
#include "logfile/frequency_file.h"
#include "model/formats.h"
#include "model/qso_register.h"
#include "model/record_station.h"
#include "screen/areas.h"
#include "screen/entry_fields.h"
#include "screen/help.h"
#include "screen/primitives.h"
#include "station/band_plan.h"
#include "sys/program_exit.h"
#include "sys/run_time_error.h"

namespace talven {
namespace {

// A short call of one to three characters is taken for a suffix to complete.
bool LooksLikeSuffix(const ContestState& st) { return !st.CallField.empty() && st.CallField.size() <= 3; }

void CompleteTypedSuffix(Logger& lg) {
    lg.con.SetWindow(CallFieldX1, StatusRow, CallFieldX2, StatusRow);
    CompleteCall(lg);
}

void GoToNumberField(Logger& lg) {
    lg.st.ActiveField = 2;
    lg.st.FieldCursor = static_cast<std::int8_t>(lg.st.NumberField.size() + 1);
    ReturnToActiveField(lg.con, lg.st);
}

void GoToCallField(Logger& lg, int cursor) {
    lg.st.ActiveField = 1;
    lg.st.FieldCursor = static_cast<std::int8_t>(cursor);
    ReturnToActiveField(lg.con, lg.st);
}

void AskToLog(Logger& lg) {
    if (CheckCallSign(lg)) lg.st.LoopState = QsoToLog;
}

// The call blank-padded to nine characters, the number widened to four.
void NormaliseEntry(ContestState& st) {
    st.CallField = st.CallField + std::string(12, ' ');
    st.NumberField = WidenNumber(st.NumberField);
}

std::string TimeOfQso(const ContestState& st) { return Fitted(st.HourText + ":" + st.MinuteText, 5); }

// The log line of the QSO in the normalised entry fields, on the current band.
std::string LiveLogLine(const ContestState& st, char pointMark) {
    return MakeLogLine(Fitted(st.DateText, 6) + "." + Fitted(st.ContestYear, 4), BandName[st.CurrentBand],
                       ModeName[st.CurrentMode], TimeOfQso(st), Fitted(st.CallField, 9), Fitted(st.SentNumber, 4),
                       Fitted(st.NumberField, 4), pointMark);
}

[[noreturn]] void DiskWritingError(Logger& lg, int openErr) {
    const std::string message = "DISK WRITING ERROR " + std::to_string(DosErrorCode(openErr, FileOperation::Open));
    ResetScreen(lg.con);
    lg.con.WriteText(message);
    lg.con.Pause(3000);
    // Printed again once the terminal is back, where it stays for the operator to read.
    throw ProgramExit{0, message};
}

void AppendLogLine(Logger& lg, const std::string& logLine) {
    int openErr = 0;
    int writeErr = 0;
    lg.dir.AppendDurably(lg.st.LogFile, logLine + std::string(LineEnd), openErr, writeErr);
    if (openErr != 0) DiskWritingError(lg, openErr);
    if (writeErr != 0) RunTimeFileError(writeErr, FileOperation::Write, lg.st.LogFile);
}

// The radio's frequency and mode as the QSO is logged, and an identifier no other QSO in
// memory has. A frequency outside the logged band is not the QSO's: the exports would
// report it on the wrong band.
QsoTag TagOfNewQso(const Logger& lg, std::string_view key) {
    QsoTag tag;
    if (lg.station.RadioConnected()) {
        const Radio& radio = *lg.station.radio();
        const std::optional<long long> hz = radio.FrequencyHz();
        if (hz && BandOfFrequencyHz(*hz) == lg.st.CurrentBand) tag.hz = *hz;
        tag.radioMode = radio.Mode();
    }
    for (int attempt = 0; tag.id == 0 || QsoIdInUse(lg.st, tag.id); ++attempt)
        tag.id = DerivedQsoId(lg.st.OwnCall.view(), key, attempt);
    return tag;
}

}  // namespace

int FieldsFilled(const ContestState& st) { return (st.CallField.empty() ? 0 : 1) + (st.NumberField.empty() ? 0 : 2); }

void EnterKey(Logger& lg) {
    switch (FieldsFilled(lg.st)) {
        case 1:
            if (LooksLikeSuffix(lg.st)) CompleteTypedSuffix(lg);
            GoToNumberField(lg);
            break;
        case 2: GoToCallField(lg, 1); break;
        case 3:
            if (LooksLikeSuffix(lg.st)) CompleteTypedSuffix(lg);
            AskToLog(lg);
            break;
        default: break;
    }
}

void F12Key(Logger& lg) {
    switch (FieldsFilled(lg.st)) {
        case 1: GoToNumberField(lg); break;
        case 2: GoToCallField(lg, static_cast<int>(lg.st.CallField.size()) + 1); break;
        case 3: AskToLog(lg); break;
        default: break;
    }
}

void AppendQso(Logger& lg) {
    ContestState& st = lg.st;
    NormaliseEntry(st);
    const std::string logLine = LiveLogLine(st, PointMarkFor(st, st.CurrentBand));
    const std::string key = QsoKeyOf(logLine);
    const QsoTag tag = TagOfNewQso(lg, key);
    AppendLogLine(lg, logLine);
    // After the log line: a run killed between the two has the QSO without its frequency.
    if (st.KeepsFrequencies) AppendFrequencyLine(lg.dir, st.LogBaseName, key, tag);
    LogQso(lg, logLine, tag);
    ReportContact(lg, ContactKind::Logged, logLine, tag);
}

void LogQso(Logger& lg, std::string_view logLine, const QsoTag& tag) {
    ContestState& st = lg.st;
    ++st.MinuteCounts[st.MinuteSlot];
    BuildQsoLines(lg, RegisterQso(st, st.CurrentBand), logLine, tag);
}

std::string WidenNumber(std::string_view typed) {
    switch (typed.size()) {
        case 1: return "000" + std::string(typed);
        case 2: return std::string{'0', typed[0], '0', typed[1]};
        case 3: return std::string{typed[0], typed[1], '0', typed[2]};
        default: return std::string(typed);
    }
}

void BuildQsoLines(Logger& lg, char pointMark, std::string_view logLine, const QsoTag& tag) {
    const ContestState& st = lg.st;
    KeepQsoLine(lg.st,
                MakeQsoLine(Fitted(st.DateText, 6), BandName[st.CurrentBand], TimeOfQso(st), Fitted(st.CallField, 9),
                            Fitted(st.SentNumber, 4), Fitted(st.NumberField, 4), pointMark),
                st.ContestYear, st.CurrentMode, logLine, tag);
}

void NextSentNumber(Logger& lg) {
    ContestState& st = lg.st;
    std::string own(st.SentNumber.Sub(3, 2));
    if (own.size() == 1) own = "0" + own;
    st.SentNumber = st.RelayDigits + own;
    SetWindow(lg.con, SentNumberArea);
    lg.con.WriteText(st.SentNumber);
    ReturnToActiveField(lg.con, lg.st);
}

}  // namespace talven
