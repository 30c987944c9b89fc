// Rewriting the log from memory.
#include "logfile/rewrite.h"

#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "model/formats.h"
#include "model/record_station.h"
#include "model/tours.h"
#include "logfile/loader.h"
#include "sys/run_time_error.h"

namespace talven {
namespace {

// The working values carried from one line to the next.
struct RewritePass {
    int lastHour = 24;
    int lastMinute = 60;
    HourMinute last;
    std::string log;
};

// A tour ends at every change of hour and at every passage of minute 30 between two QSOs.
void TourTest(ContestState& st, RewritePass& pass, bool hourValid, int hour, int minute) {
    if (hourValid && hour != pass.lastHour) {
        pass.lastHour = hour;
        StartNewTour(st);
    } else if (minute > 29 && pass.lastMinute < 30) {
        StartNewTour(st);
    }
    pass.lastMinute = minute;
    pass.last = HourMinute{hour, minute, true};
}

// Counts one QSO of the call in CallField on RewriteBand and gives its point mark.
char CountQso(ContestState& st) {
    st.DupeFlag = 0;
    ++st.BandStats[st.RewriteBand].QSOs;
    ++st.TourStats[st.TourIndex].QSOs;
    ++st.Totals.QSOs;
    char mark = '1';
    RecordStation(st, st.RewriteBand, mark);
    return mark;
}

void RewriteStoredQso(ContestState& st, RewritePass& pass, StoredQso& qso) {
    const std::string_view line = qso.line.view();
    const std::string date = Fitted(Copy(line, 1, 6), 6);
    const std::string time = Fitted(Copy(line, 14, 5), 5);
    st.RewriteBand = static_cast<std::uint8_t>(BandFromText(Copy(line, 10, 3)));

    int hour = 0;
    int minute = 0;
    const bool hourValid = ReadTimeNumber(Copy(time, 1, 2), hour);
    ReadTimeNumber(Copy(time, 4, 2), minute);
    TourTest(st, pass, hourValid, hour, minute);

    // All nine characters of the call column, so that a nine-character call stays whole.
    const std::string call = Fitted(Copy(line, 20, 9), 9);
    const std::string sent = Fitted(Copy(line, 31, 4), 4);
    const std::string received = Fitted(Copy(line, 39, 4), 4);
    st.RelayDigits = received.substr(2, 2);

    st.CallField = call;
    const char mark = CountQso(st);

    const std::string year = qso.year.size() == 4 ? qso.year.str() : st.ContestYear.str();
    const int mode = qso.mode >= 1 && qso.mode <= ModeCount ? qso.mode : st.CurrentMode;
    pass.log += MakeLogLine(date + "." + year, BandName[st.RewriteBand], ModeName[mode], time, call, sent,
                            received, mark);
    pass.log += LineEnd;

    qso.line = std::string(Copy(line, 1, 44)) + "  " + mark;
}

// A QSO with only its log line is read by the rules of the log reader, as the next
// start-up reads it; its line is written back as it stands, with its point mark renewed.
void RewriteUnstoredQso(ContestState& st, RewritePass& pass, std::string& logLine) {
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
        const char mark = CountQso(st);
        logLine = Fitted(logLine, 60) + mark;
    }
    pass.log += logLine + std::string(LineEnd);
}

bool StoreHasRoom(const ContestState& st) { return st.QsoCount < st.QsoCapacity && st.QsoCount < QsoStoreSize; }

// The oldest QSO without a place in the store takes a place freed there.
void RefillStore(ContestState& st) {
    std::size_t taken = 0;
    while (taken < st.UnstoredLogLines.size() && StoreHasRoom(st)) {
        const std::string& logLine = st.UnstoredLogLines[taken];
        if (!IsQsoLine(logLine)) break;
        const LogLineFields fields = ReadLogLine(logLine);
        if (!fields.hasCall) break;
        std::unique_ptr<StoredQso> qso(new (std::nothrow) StoredQso);
        if (!qso) break;
        qso->line = MakeQsoLine(Fitted(fields.date, 6), BandName[fields.band], Fitted(fields.time, 5), fields.call, fields.sent,
                                fields.received, logLine.size() >= 61 ? logLine[60] : '1');
        qso->year = Copy(fields.date, 8, 4);
        qso->mode = fields.cw ? 1 : 2;
        st.QsoLineStore[++st.QsoCount] = std::move(qso);
        ++taken;
    }
    st.UnstoredLogLines.erase(st.UnstoredLogLines.begin(),
                              st.UnstoredLogLines.begin() + static_cast<std::ptrdiff_t>(taken));
}

}  // namespace

HourMinute RewriteLog(ContestState& st, const Folder& dir) {

    RefillStore(st);
    ResetCounts(st, dir);
    RewritePass pass;
    pass.log = LogHeaderText(st.OwnCall);
    for (int i = 1; i <= st.QsoCount; ++i) RewriteStoredQso(st, pass, *st.QsoLineStore[i]);
    for (std::string& logLine : st.UnstoredLogLines) RewriteUnstoredQso(st, pass, logLine);

    if (int err = dir.ReplaceDurably(st.LogFile, pass.log); err != 0)
        RunTimeFileError(err, FileOperation::Write, st.LogFile);
    return pass.last;
}

}  // namespace talven
