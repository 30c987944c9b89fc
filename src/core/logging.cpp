// Logging a QSO.
#include "core/logging.h"

#include "core/call_check.h"
#include "logfile/frequency_file.h"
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
bool LooksLikeSuffix(const ContestState& st) { return !st.entry.CallField.empty() && st.entry.CallField.size() <= 3; }

void CompleteTypedSuffix(Console& con, ContestState& st) {
    con.SetWindow(CallFieldX1, StatusRow, CallFieldX2, StatusRow);
    CompleteCall(con, st);
}

// The cursor goes one place past the last character: a NumberField of three characters gives
// FieldCursor 4, an empty one gives 1.
void GoToNumberField(Console& con, ContestState& st) {
    st.entry.ActiveField = 2;
    st.entry.FieldCursor = static_cast<std::int8_t>(st.entry.NumberField.size() + 1);
    ReturnToActiveField(con, st);
}

void GoToCallField(Console& con, ContestState& st, int cursor) {
    st.entry.ActiveField = 1;
    st.entry.FieldCursor = static_cast<std::int8_t>(cursor);
    ReturnToActiveField(con, st);
}

// Only requests the logging, by setting LoopState. When CheckCallSign refuses the call, LoopState
// stays as it was.
void AskToLog(Console& con, ContestState& st) {
    if (CheckCallSign(con, st)) st.entry.LoopState = QsoToLog;
}

// Leaves by throwing, so a caller never goes on to count or keep a QSO whose log line could not be
// written.
[[noreturn]] void DiskWritingError(Console& con, int openErr) {
    const std::string message = "DISK WRITING ERROR " + std::to_string(DosErrorCode(openErr, FileOperation::Open));
    ResetScreen(con);
    con.WriteText(message);
    con.Pause(3000);
    // Printed again once the terminal is back, where it stays for the operator to read.
    throw ProgramExit{0, message};
}

void AppendLogLine(Console& con, ContestState& st, const Folder& dir, const std::string& logLine) {
    int openErr = 0;
    int writeErr = 0;
    dir.AppendDurably(st.contest.LogFile, logLine + std::string(LineEnd), openErr, writeErr);
    if (openErr != 0) DiskWritingError(con, openErr);
    if (writeErr != 0) RunTimeFileError(writeErr, FileOperation::Write, st.contest.LogFile);
}

}  // namespace

// The weights 1 and 2 give each combination its own value from 0 to 3, which EnterKey and F12Key
// switch on; 3 means both fields are filled.
int FieldsFilled(const ContestState& st) {
    return (st.entry.CallField.empty() ? 0 : 1) + (st.entry.NumberField.empty() ? 0 : 2);
}

// The case is chosen before any completion. With both fields filled, a short call is completed
// first, so that CheckCallSign judges the completed call and not the typed suffix.
void EnterKey(Console& con, ContestState& st) {
    switch (FieldsFilled(st)) {
        case 1:
            if (LooksLikeSuffix(st)) CompleteTypedSuffix(con, st);
            GoToNumberField(con, st);
            break;
        case 2: GoToCallField(con, st, 1); break;
        case 3:
            if (LooksLikeSuffix(st)) CompleteTypedSuffix(con, st);
            AskToLog(con, st);
            break;
        default: break;
    }
}

// Completion can change the length of CallField, so the cursor is set behind its new end, but only
// when that field is active. In the number field the cursor keeps its place.
void KeepQsoOpen(Console& con, ContestState& st) {
    if (LooksLikeSuffix(st)) CompleteTypedSuffix(con, st);
    if (st.entry.ActiveField == 1) st.entry.FieldCursor = static_cast<std::int8_t>(st.entry.CallField.size() + 1);
    ReturnToActiveField(con, st);
}

void F12Key(Console& con, ContestState& st) {
    switch (FieldsFilled(st)) {
        case 1: GoToNumberField(con, st); break;
        // CallField is empty in this case, so the cursor lands on 0 + 1 = 1, just as after Enter.
        case 2: GoToCallField(con, st, static_cast<int>(st.entry.CallField.size()) + 1); break;
        case 3: AskToLog(con, st); break;
        default: break;
    }
}

Qso AppendQso(Console& con, ContestState& st, const Folder& dir, QsoTag& tag) {
    Qso qso = QsoOfEntry(st);
    // The mark is set before LogLineOf reads the QSO. Registering comes only after the disk write,
    // so the mark has to be found here without it.
    qso.pointMark = PointMarkFor(st, qso.call, qso.band);
    const std::string logLine = LogLineOf(qso);
    const std::string key = QsoKeyOf(logLine);
    // An identifier already in tag is kept if it is not 0 and not in use. Otherwise attempts 0, 1,
    // 2 and so on are derived from the same key until one passes both tests.
    for (int attempt = 0; tag.id == 0 || QsoIdInUse(st, tag.id); ++attempt)
        tag.id = DerivedQsoId(st.contest.OwnCall.view(), key, attempt);
    AppendLogLine(con, st, dir, logLine);
    // After the log line: a run killed between the two has the QSO without its frequency.
    if (st.contest.KeepsFrequencies) AppendFrequencyLine(dir, st.contest.LogBaseName, key, tag);
    LogQso(st, qso, tag);
    return qso;
}

// The QSO is taken by value, so the mark from RegisterQso goes into the kept copy, while AppendQso
// returns its own with the earlier mark.
void LogQso(ContestState& st, Qso qso, const QsoTag& tag) {
    ++st.contest.MinuteCounts[st.contest.MinuteSlot];
    qso.pointMark = RegisterQso(st, qso);
    KeepQso(st, qso, tag);
}

void NextSentNumber(Console& con, ContestState& st) {
    // Positions count from 1: with RelayDigits "12", a SentNumber of "0507" yields "07" and
    // becomes "1207". A single own character such as "7" is padded to "07".
    std::string own(st.contest.SentNumber.Sub(3, 2));
    if (own.size() == 1) own = "0" + own;
    st.contest.SentNumber = st.contest.RelayDigits + own;
    SetWindow(con, SentNumberArea);
    con.WriteText(st.contest.SentNumber);
    ReturnToActiveField(con, st);
}

}  // namespace talven
