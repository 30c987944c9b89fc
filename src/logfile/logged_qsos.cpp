// Reading the QSOs of a log for the exports, and putting them in time order.
#include "logfile/logged_qsos.h"

#include <algorithm>

#include "logfile/frequency_file.h"
#include "model/calendar.h"
#include "model/formats.h"
#include "model/state.h"
#include "model/text.h"

namespace talven {
namespace {

// The part of a date in the given column when it is all digits of the column's width.
std::string DigitsOr(std::string_view date, Column column) {
    const std::string_view part = Field(date, column);
    if (part.size() == column.width && AllDigits(part)) return std::string(part);
    return std::string(column.width, '0');
}

LoggedQso QsoOf(const LogLineFields& fields, std::string_view date) {
    LoggedQso qso;
    qso.date = DigitDate(date);
    qso.band = fields.band;
    qso.cw = fields.cw;
    qso.time = TwoDigits(fields.hour) + TwoDigits(fields.minute);
    qso.call = WithoutTrailingBlanks(fields.call);
    qso.sent = fields.sent;
    qso.received = fields.received;
    return qso;
}

// The key of the QSO as a start-up writes its line afresh.
std::string KeyOf(const LogLineFields& fields, std::string_view date) {
    return QsoKeyOf(MakeLogLine(date, BandName[fields.band], ModeName[fields.cw ? 1 : 2], fields.time, fields.call,
                                fields.sent, fields.received, ' '));
}

}  // namespace

std::string DigitDate(std::string_view logDate) {
    return DigitsOr(logDate, LogDateColumn::Year) + TwoDigits(MonthOfDateText(logDate)) +
           DigitsOr(logDate, LogDateColumn::Day);
}

std::vector<LoggedQso> QsosInTimeOrder(std::string_view log, std::string_view dateBeforeAny,
                                       std::string_view frequencyFile) {
    std::vector<LoggedQso> qsos;
    std::string date(dateBeforeAny);
    FrequencyBook frequencies(frequencyFile);
    for (std::string_view line : SplitLines(log)) {
        if (!IsQsoLine(line)) continue;
        const LogLineFields fields = ReadLogLine(line);
        if (fields.hasDate) date = fields.date;
        if (!fields.hasCall) continue;
        qsos.push_back(QsoOf(fields, date));
        if (const auto tag = frequencies.Take(KeyOf(fields, date))) qsos.back().hz = tag->hz;
    }
    // A QSO edited afterwards keeps its place in the log but not in time; those who take
    // the exports expect the contest as it went, while QSOs of one minute stay as logged.
    std::stable_sort(qsos.begin(), qsos.end(), [](const LoggedQso& a, const LoggedQso& b) {
        return a.date != b.date ? a.date < b.date : a.time < b.time;
    });
    return qsos;
}

}  // namespace talven
