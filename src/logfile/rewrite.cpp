// Rewriting the log from memory.
#include "logfile/rewrite.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "logfile/frequency_file.h"
#include "logfile/loader.h"
#include "model/formats.h"
#include "model/qso_register.h"
#include "model/tours.h"
#include "sys/run_time_error.h"

namespace talven {
namespace {

// The working values carried from one line to the next.
struct RewritePass {
    int lastHour = 24;
    int lastMinute = 60;
    HourMinute last;
    std::string log;
    std::string frequencies;  // the frequency file's lines, one per QSO in the log's order
};

void AddLine(RewritePass& pass, const std::string& logLine, const QsoTag& tag) {
    pass.log += logLine + std::string(LineEnd);
    pass.frequencies += FrequencyLine(QsoKeyOf(logLine), tag) + std::string(LineEnd);
}

// One QSO time replayed: a tour boundary since the QSO before starts a new tour.
void TourTest(ContestState& st, RewritePass& pass, bool hourValid, int hour, int minute) {
    const TourBoundary boundary = TourBoundaryBetween(pass.lastHour, pass.lastMinute, hour, minute, hourValid);
    if (boundary == TourBoundary::NewHour) pass.lastHour = hour;
    if (boundary != TourBoundary::None) StartNewTour(st);
    pass.lastMinute = minute;
    pass.last = HourMinute{hour, minute, true};
}

void RewriteStoredQso(ContestState& st, RewritePass& pass, StoredQso& qso) {
    const std::string_view line = qso.line.view();
    const std::string time = FittedField(line, QsoLineColumn::Time);
    st.RewriteBand = static_cast<std::uint8_t>(BandFromText(Field(line, QsoLineColumn::Band)));

    int hour = 0;
    int minute = 0;
    const bool hourValid = ReadTimeNumber(Field(time, TimeColumn::Hour), hour);
    ReadTimeNumber(Field(time, TimeColumn::Minute), minute);
    TourTest(st, pass, hourValid, hour, minute);

    st.RelayDigits = FittedField(line, QsoLineColumn::Received).substr(2, 2);
    st.CallField = FittedField(line, QsoLineColumn::Call);
    const char mark = RegisterQso(st, st.RewriteBand);
    AddLine(pass, LogLineOfStored(st, qso, mark), qso.tag);

    qso.line = std::string(Field(line, QsoLineColumn::BeforeMark)) + "  " + mark;
}

// A QSO with only its log line is read by the rules of the log reader, as the next
// start-up reads it; its line is written back as it stands, with its point mark renewed.
void RewriteUnstoredQso(ContestState& st, RewritePass& pass, std::string& logLine, const QsoTag& tag) {
    if (!IsQsoLine(logLine)) {
        pass.log += logLine + std::string(LineEnd);
        return;
    }
    const LogLineFields fields = ReadLogLine(logLine);
    st.RewriteBand = static_cast<std::uint8_t>(fields.band);
    if (fields.hasTime) TourTest(st, pass, fields.hourValid, fields.hour, fields.minuteValid ? fields.minute : 0);
    if (fields.hasCall) {
        st.RelayDigits = fields.received.substr(2, 2);
        st.CallField = fields.call;
        const char mark = RegisterQso(st, st.RewriteBand);
        logLine = Fitted(logLine, LogLineColumn::PointMark.start - 1) + mark;
    }
    AddLine(pass, logLine, tag);
}

// The oldest QSO without a place in the store takes a place freed there.
void RefillStore(ContestState& st) {
    std::size_t taken = 0;
    while (taken < st.UnstoredLogLines.size() && StoreHasRoom(st)) {
        const std::string& logLine = st.UnstoredLogLines[taken];
        if (!IsQsoLine(logLine)) break;
        const LogLineFields fields = ReadLogLine(logLine);
        if (!fields.hasCall) break;
        const std::string mark(Field(logLine, LogLineColumn::PointMark));
        const std::string qsoLine =
            MakeQsoLine(FittedField(fields.date, LogDateColumn::MonthAndDay), BandName[fields.band],
                        Fitted(fields.time, QsoLineColumn::Time.width), fields.call, fields.sent, fields.received,
                        mark.empty() ? '1' : mark[0]);
        if (!StoreQsoLine(st, qsoLine, Field(fields.date, LogDateColumn::Year), fields.cw ? 1 : 2,
                          UnstoredTag(st, taken)))
            break;
        ++taken;
    }
    st.UnstoredLogLines.erase(st.UnstoredLogLines.begin(),
                              st.UnstoredLogLines.begin() + static_cast<std::ptrdiff_t>(taken));
    st.UnstoredTags.erase(st.UnstoredTags.begin(), st.UnstoredTags.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                                                 taken, st.UnstoredTags.size())));
}

}  // namespace

std::string LogLineOfStored(const ContestState& st, const StoredQso& qso, char pointMark) {
    const std::string_view line = qso.line.view();
    const std::string year = qso.year.size() == 4 ? qso.year.str() : st.ContestYear.str();
    const int mode = qso.mode >= 1 && qso.mode <= ModeCount ? qso.mode : st.CurrentMode;
    // All nine characters of the call column, so that a nine-character call stays whole.
    return MakeLogLine(FittedField(line, QsoLineColumn::Date) + "." + year,
                       BandName[BandFromText(Field(line, QsoLineColumn::Band))], ModeName[mode],
                       FittedField(line, QsoLineColumn::Time), FittedField(line, QsoLineColumn::Call),
                       FittedField(line, QsoLineColumn::Sent), FittedField(line, QsoLineColumn::Received), pointMark);
}

std::string LogLineOfStored(const ContestState& st, const StoredQso& qso) {
    const std::string_view mark = Field(qso.line.view(), QsoLineColumn::PointMark);
    return LogLineOfStored(st, qso, mark.empty() ? ' ' : mark[0]);
}

HourMinute RewriteLog(ContestState& st, const Folder& dir) {
    RefillStore(st);
    ResetCounts(st, dir);
    RewritePass pass;
    pass.log = LogHeaderText(st.OwnCall);
    for (int i = 1; i <= st.QsoCount; ++i) RewriteStoredQso(st, pass, *st.QsoLineStore[i]);
    for (std::size_t i = 0; i < st.UnstoredLogLines.size(); ++i)
        RewriteUnstoredQso(st, pass, st.UnstoredLogLines[i], UnstoredTag(st, i));

    if (int err = dir.ReplaceDurably(st.LogFile, pass.log); err != 0)
        RunTimeFileError(err, FileOperation::Write, st.LogFile);
    // After the log: a run killed between the two leaves a QSO edited without its
    // frequency, whose old key no longer matches it, but never with another's.
    if (st.KeepsFrequencies && !st.FrequencyFileUnread) ReplaceFrequencyFile(dir, st.LogBaseName, pass.frequencies);
    return pass.last;
}

}  // namespace talven
