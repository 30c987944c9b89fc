// Rewriting the log from memory.
#include "logfile/rewrite.h"

#include <string>
#include <string_view>

#include "logfile/loader.h"
#include "model/formats.h"
#include "model/qso_register.h"
#include "model/tours.h"
#include "sys/run_time_error.h"

namespace talven {
namespace {

// The working values carried from one line to the next.
struct RewritePass {
    TourReplay tours;
    std::string log;
};

// The band and the time of a line as the rewrite meets it: a tour may end before it.
void ReplayLine(ContestState& st, RewritePass& pass, const Qso& qso) {
    st.contest.RewriteBand = static_cast<std::uint8_t>(qso.band);
    ReplayTour(st, pass.tours, qso);
}

// A QSO counted again: its station and point, and the exchange the next number sent
// carries on.
char CountAgain(ContestState& st, const Qso& qso) {
    st.contest.RelayDigits = RelayDigitsOf(qso);
    return RegisterQso(st, qso);
}

void RewriteStoredQso(ContestState& st, RewritePass& pass, StoredQso& stored) {
    Qso qso = QsoOfMemoryLine(stored, st.contest.ContestYear, st.contest.CurrentMode);
    ReplayLine(st, pass, qso);
    qso.pointMark = CountAgain(st, qso);
    pass.log += LogLineOf(qso);
    pass.log += LineEnd;
    // The line in memory keeps its text as edited; only its point mark is renewed.
    stored.line = std::string(Field(stored.line, QsoLineColumn::BeforeMark)) + "  " + qso.pointMark;
}

// A QSO with only its log line is read by the rules of the log reader, as the next
// start-up reads it; its line is written back as it stands, with its point mark renewed.
void RewriteUnstoredQso(ContestState& st, RewritePass& pass, std::string& logLine) {
    if (!IsQsoLine(logLine)) {
        pass.log += logLine + std::string(LineEnd);
        return;
    }
    const LogLineFields fields = ReadLogLine(logLine);
    const Qso qso = QsoOfLogLine(fields, fields.date);
    ReplayLine(st, pass, qso);
    if (fields.hasCall) logLine = Fitted(logLine, LogLineColumn::PointMark.start - 1) + CountAgain(st, qso);
    pass.log += logLine + std::string(LineEnd);
}

// The oldest QSO without a place in the store takes a place freed there.
void RefillStore(ContestState& st) {
    std::size_t taken = 0;
    while (taken < st.contest.UnstoredLogLines.size() && StoreHasRoom(st)) {
        const std::string& logLine = st.contest.UnstoredLogLines[taken];
        if (!IsQsoLine(logLine)) break;
        const LogLineFields fields = ReadLogLine(logLine);
        if (!fields.hasCall) break;
        const StoredQso memory = MemoryLineOf(QsoOfLogLine(fields, fields.date));
        if (!StoreQsoLine(st, memory.line.view(), memory.year.view(), memory.mode)) break;
        ++taken;
    }
    st.contest.UnstoredLogLines.erase(st.contest.UnstoredLogLines.begin(),
                                      st.contest.UnstoredLogLines.begin() + static_cast<std::ptrdiff_t>(taken));
}

}  // namespace

HourMinute RewriteLog(ContestState& st, const Folder& dir) {
    RefillStore(st);
    ResetCounts(st, dir);
    RewritePass pass;
    pass.log = LogHeaderText(st.contest.OwnCall);
    for (int i = 1; i <= st.contest.QsoCount; ++i) RewriteStoredQso(st, pass, *st.contest.QsoLineStore[i]);
    for (std::string& logLine : st.contest.UnstoredLogLines) RewriteUnstoredQso(st, pass, logLine);

    if (int err = dir.ReplaceDurably(st.contest.LogFile, pass.log); err != 0)
        RunTimeReplaceError(dir, err, FileOperation::Write, st.contest.LogFile);
    return HourMinute{pass.tours.hour, pass.tours.minute, pass.tours.found};
}

}  // namespace talven
