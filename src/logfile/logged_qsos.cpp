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

}  // namespace

std::string DigitDate(std::string_view logDate) {
    return DigitsOr(logDate, LogDateColumn::Year) + TwoDigits(MonthOfDateText(logDate)) +
           DigitsOr(logDate, LogDateColumn::Day);
}

std::string DigitTime(const Qso& qso) {
    const QsoMinute at = MinuteOf(qso);
    return TwoDigits(at.hour) + TwoDigits(at.minute);
}

std::string BareCall(const Qso& qso) { return WithoutTrailingBlanks(qso.call); }

std::vector<Qso> QsosInTimeOrder(std::string_view log, std::string_view dateBeforeAny, std::string_view frequencyFile) {
    std::vector<Qso> qsos;
    std::string date(dateBeforeAny);
    FrequencyBook frequencies(frequencyFile);
    for (std::string_view line : SplitLines(log)) {
        if (!IsQsoLine(line)) continue;
        const LogLineFields fields = ReadLogLine(line);
        if (fields.hasDate) date = fields.date;
        if (!fields.hasCall) continue;
        qsos.push_back(QsoOfLogLine(fields, date));
        // Matched by the line a start-up writes afresh for it.
        if (const auto tag = frequencies.Take(QsoKeyOf(LogLineOf(qsos.back())), qsos.back().band))
            qsos.back().hz = tag->hz;
    }
    // A QSO edited afterwards keeps its place in the log but not in time; those who take
    // the exports expect the contest as it went, while QSOs of one minute stay as logged.
    std::stable_sort(qsos.begin(), qsos.end(), [](const Qso& a, const Qso& b) {
        const std::string dateA = DigitDate(a.date);
        const std::string dateB = DigitDate(b.date);
        return dateA != dateB ? dateA < dateB : DigitTime(a) < DigitTime(b);
    });
    return qsos;
}

}  // namespace talven
