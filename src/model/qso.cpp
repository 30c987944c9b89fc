// Building a QSO from each of its sources, and its lines from it.
#include "model/qso.h"

namespace talven {

// One digit goes to the end, two digits fill one half each, and three split as two and one: "7"
// gives "0007", "12" gives "0102", "123" gives "1203". Empty or longer text passes unchanged, so
// the caller still has to fit it to four.
std::string WidenNumber(std::string_view typed) {
    switch (typed.size()) {
        case 1: return "000" + std::string(typed);
        case 2: return std::string{'0', typed[0], '0', typed[1]};
        case 3: return std::string{typed[0], typed[1], '0', typed[2]};
        default: return std::string(typed);
    }
}

// The duplicate rule is not consulted here: pointMark keeps its default "1" until the caller sets
// it.
Qso QsoOfEntry(const ContestState& st) {
    Qso qso;
    qso.date = Fitted(st.contest.DateText, 6) + "." + Fitted(st.contest.ContestYear, 4);
    qso.band = st.contest.CurrentBand;
    qso.mode = st.contest.CurrentMode;
    qso.time = Fitted(st.contest.HourText + ":" + st.contest.MinuteText, 5);
    qso.call = Fitted(st.entry.CallField, 9);
    qso.sent = Fitted(st.contest.SentNumber, 4);
    qso.received = Fitted(WidenNumber(st.entry.NumberField), 4);
    return qso;
}

Qso QsoOfLogLine(const LogLineFields& fields, std::string_view date) {
    Qso qso;
    qso.date = date;
    qso.band = fields.band;
    qso.mode = fields.cw ? 1 : 2;
    qso.time = fields.time;
    qso.call = fields.call;
    qso.sent = fields.sent;
    qso.received = fields.received;
    qso.pointMark = fields.pointMark;
    return qso;
}

Qso QsoOfMemoryLine(const StoredQso& stored, std::string_view fallbackYear, int fallbackMode) {
    const std::string_view line = stored.line.view();
    Qso qso;
    // Only a full four-character year counts as kept; a partial one gives way to the fallback.
    const std::string year = stored.year.size() == 4 ? stored.year.str() : std::string(fallbackYear);
    qso.date = FittedField(line, QsoLineColumn::Date) + "." + year;
    qso.band = BandFromText(Field(line, QsoLineColumn::Band));
    // The fallback is taken unchecked, and LogLineOf later indexes ModeName with it, so it must
    // lie in 1..ModeCount.
    qso.mode = stored.mode >= 1 && stored.mode <= ModeCount ? stored.mode : fallbackMode;
    qso.time = FittedField(line, QsoLineColumn::Time);
    // All nine characters of the call column, so that a nine-character call stays whole.
    qso.call = FittedField(line, QsoLineColumn::Call);
    qso.sent = FittedField(line, QsoLineColumn::Sent);
    qso.received = FittedField(line, QsoLineColumn::Received);
    // Padding guarantees a character to index: a line shorter than 47 characters yields a blank
    // mark.
    qso.pointMark = FittedField(line, QsoLineColumn::PointMark)[0];
    return qso;
}

// Band and mode index the name tables directly, so both must be in range beforehand.
std::string LogLineOf(const Qso& qso) {
    return MakeLogLine(qso.date, BandName[qso.band], ModeName[qso.mode], qso.time, qso.call, qso.sent, qso.received,
                       qso.pointMark);
}

StoredQso MemoryLineOf(const Qso& qso) {
    StoredQso stored;
    // An empty time becomes five blanks here.
    stored.line =
        MakeQsoLine(FittedField(qso.date, LogDateColumn::MonthAndDay), BandName[qso.band],
                    Fitted(qso.time, QsoLineColumn::Time.width), qso.call, qso.sent, qso.received, qso.pointMark);
    // "JAN.05.2001" gives "2001"; a date cut short leaves a shorter year, which QsoOfMemoryLine
    // replaces.
    stored.year = Field(qso.date, LogDateColumn::Year);
    stored.mode = static_cast<std::uint8_t>(qso.mode);
    return stored;
}

// Takes characters 3 and 4, so "0102" gives "02"; the number must already be widened.
std::string RelayDigitsOf(const Qso& qso) { return std::string(Field(qso.received, Column{3, 2})); }

// Only the hour's validity is reported; unreadable minutes look the same as minute 0.
QsoMinute MinuteOf(const Qso& qso) {
    QsoMinute at;
    at.hourValid = ReadTimeNumber(Field(qso.time, TimeColumn::Hour), at.hour);
    ReadTimeNumber(Field(qso.time, TimeColumn::Minute), at.minute);
    return at;
}

}  // namespace talven
