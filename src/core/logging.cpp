// Logging a QSO.
#include "core/logging.h"

#include "core/call_check.h"
#include "model/formats.h"
#include "model/qso_register.h"
#include "model/record_station.h"
#include "screen/areas.h"
#include "screen/entry_fields.h"
#include "screen/help.h"
#include "screen/primitives.h"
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

Qso AppendQso(Logger& lg) {
    Qso qso = QsoOfEntry(lg.st);
    qso.pointMark = PointMarkFor(lg.st, qso.call, qso.band);
    AppendLogLine(lg, LogLineOf(qso));
    LogQso(lg.st, qso);
    return qso;
}

void LogQso(ContestState& st, Qso qso) {
    ++st.MinuteCounts[st.MinuteSlot];
    qso.pointMark = RegisterQso(st, qso);
    KeepQso(st, qso);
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
