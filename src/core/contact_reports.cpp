// The QSO documents for the station's other programs.
#include "core/contact_reports.h"

#include "logfile/frequency_file.h"
#include "logfile/logged_qsos.h"
#include "model/bands.h"
#include "model/formats.h"
#include "model/qso.h"

namespace talven {
namespace {

// yyyy-mm-dd hh:mm:00 of a QSO's date and time.
std::string TimestampOf(const Qso& qso) {
    const std::string date = DigitDate(qso.date);
    const QsoMinute at = MinuteOf(qso);
    return date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2) + " " + TwoDigits(at.hour) + ":" +
           TwoDigits(at.minute) + ":00";
}

ContactReport ReportOf(const ContestState& st, const Qso& qso, const QsoTag& tag) {
    ContactReport report;
    report.id = QsoIdText(tag.id);
    report.timestamp = TimestampOf(qso);
    report.ownCall = st.contest.OwnCall.str();
    report.call = WithoutTrailingBlanks(qso.call);
    // The band in MHz is its name without the blanks that pad it: "1.8", "7", "14".
    report.band = WithoutTrailingBlanks(Bands[qso.band].name);
    report.hz = tag.hz > 0 ? tag.hz : Bands[qso.band].lowKhz * 1000LL;
    report.mode = qso.mode == 1 ? "CW" : "SSB";
    report.sent = qso.sent;
    report.received = qso.received;
    report.points = qso.pointMark == '1' ? 1 : 0;
    return report;
}

// The QSO of a log line as the report tells it: a line too short to hold its point mark
// earns no point.
Qso QsoOfReportedLine(std::string_view logLine) {
    const LogLineFields fields = ReadLogLine(logLine);
    Qso qso = QsoOfLogLine(fields, fields.date);
    if (Field(logLine, LogLineColumn::PointMark) != "1") qso.pointMark = '-';
    return qso;
}

}  // namespace

void ReportContact(Broadcaster& told, const ContestState& st, ContactKind kind, const Qso& qso, const QsoTag& tag,
                   const Qso* before) {
    if (!told.On()) return;
    ContactReport report = ReportOf(st, qso, tag);
    if (before != nullptr) {
        const ContactReport old = ReportOf(st, *before, tag);
        report.oldCall = old.call;
        report.oldTimestamp = old.timestamp;
    }
    told.Send(ContactDocument(kind, report));
}

void ReportContact(Broadcaster& told, const ContestState& st, ContactKind kind, std::string_view logLine,
                   const QsoTag& tag, std::string_view oldLogLine) {
    if (!told.On()) return;
    const Qso before = oldLogLine.empty() ? Qso{} : QsoOfReportedLine(oldLogLine);
    ReportContact(told, st, kind, QsoOfReportedLine(logLine), tag, oldLogLine.empty() ? nullptr : &before);
}

}  // namespace talven
