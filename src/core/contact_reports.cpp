// The QSO documents for the station's other programs.
#include "core/contact_reports.h"

#include "logfile/frequency_file.h"
#include "logfile/logged_qsos.h"
#include "model/bands.h"
#include "model/formats.h"

namespace talven {
namespace {

// yyyy-mm-dd hh:mm:00 of a log line's date and time.
std::string TimestampOf(const LogLineFields& fields) {
    const std::string date = DigitDate(fields.date);
    return date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2) + " " + TwoDigits(fields.hour) + ":" +
           TwoDigits(fields.minute) + ":00";
}

ContactReport ReportOf(const ContestState& st, std::string_view logLine, const QsoTag& tag) {
    const LogLineFields fields = ReadLogLine(logLine);
    ContactReport qso;
    qso.id = QsoIdText(tag.id);
    qso.timestamp = TimestampOf(fields);
    qso.ownCall = st.contest.OwnCall.str();
    qso.call = WithoutTrailingBlanks(fields.call);
    // The band in MHz is its name without the blanks that pad it: "1.8", "7", "14".
    qso.band = WithoutTrailingBlanks(Bands[fields.band].name);
    qso.hz = tag.hz > 0 ? tag.hz : Bands[fields.band].lowKhz * 1000LL;
    qso.mode = fields.cw ? "CW" : "SSB";
    qso.sent = fields.sent;
    qso.received = fields.received;
    qso.points = Field(logLine, LogLineColumn::PointMark) == "1" ? 1 : 0;
    return qso;
}

}  // namespace

void ReportContact(Broadcaster& told, const ContestState& st, ContactKind kind, std::string_view logLine,
                   const QsoTag& tag, std::string_view oldLogLine) {
    if (!told.On()) return;
    ContactReport qso = ReportOf(st, logLine, tag);
    if (!oldLogLine.empty()) {
        const ContactReport old = ReportOf(st, oldLogLine, tag);
        qso.oldCall = old.call;
        qso.oldTimestamp = old.timestamp;
    }
    told.Send(ContactDocument(kind, qso));
}

}  // namespace talven
