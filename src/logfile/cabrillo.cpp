// The Cabrillo file written at quit.
#include "logfile/cabrillo.h"

#include <algorithm>

#include "model/calendar.h"
#include "model/formats.h"
#include "model/version.h"
#include "sys/run_time_error.h"
#include "sys/folder.h"

namespace talven {
namespace {

// The frequency a band is reported with, in kHz: the band's lower edge.
constexpr int BandKilohertz[BandCount + 1] = {0, 1800, 3500, 7000, 14000, 21000, 28000};

// The widths of the Cabrillo QSO template's columns.
constexpr std::size_t CallColumn = 13, ExchangeColumn = 6;
constexpr int FrequencyColumn = 5;

// The text padded with blanks to at least width; a longer text is kept whole.
std::string AtLeast(std::string_view text, std::size_t width) {
    std::string out(text);
    if (out.size() < width) out.resize(width, ' ');
    return out;
}

bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The part of a date at the given place when it is all digits of the given length.
std::string DigitsOr(std::string_view date, std::size_t at, std::size_t length) {
    std::string_view part = at < date.size() ? date.substr(at, length) : std::string_view();
    if (part.size() == length && AllDigits(part)) return std::string(part);
    return std::string(length, '0');
}

CabrilloQso QsoOf(const ContestState& st, const LogLineFields& fields, std::string_view date) {
    CabrilloQso qso;
    qso.band = fields.band;
    qso.cw = fields.cw;
    qso.date = CabrilloDate(date);
    qso.time = TwoDigits(fields.hour) + TwoDigits(fields.minute);
    qso.ownCall = st.OwnCall.str();
    qso.sent = fields.sent;
    qso.call = WithoutTrailingBlanks(fields.call);
    qso.received = fields.received;
    return qso;
}

}  // namespace

std::string CabrilloDate(std::string_view logDate) {
    const int month = MonthOfDateText(logDate);
    return DigitsOr(logDate, 7, 4) + "-" + TwoDigits(month) + "-" + DigitsOr(logDate, 4, 2);
}

std::string CabrilloQsoLine(const CabrilloQso& qso) {
    return "QSO: " + RightAligned(BandKilohertz[qso.band], FrequencyColumn) + " " + (qso.cw ? "CW" : "PH") + " " +
           qso.date + " " + qso.time + " " + AtLeast(qso.ownCall, CallColumn) + " " +
           AtLeast(qso.sent, ExchangeColumn) + " " + AtLeast(qso.call, CallColumn) + " " + qso.received;
}

std::string CabrilloText(const ContestState& st, std::string_view log) {
    const std::string header[] = {
        "START-OF-LOG: 3.0",
        "CONTEST: TALVEN-CONTEST",
        std::string("CALLSIGN: ") + st.OwnCall,
        "CATEGORY-OPERATOR: SINGLE-OP",
        "CATEGORY-MODE: CW",
        "CATEGORY-BAND: ALL",
        "CLAIMED-SCORE: " + std::to_string(st.Totals.points),
        "CREATED-BY: " + std::string(ProgramName) + " " + std::string(ProgramVersion),
        "NAME:",
        "ADDRESS:",
        "EMAIL:",
        "OPERATORS:",
        "SOAPBOX:",
    };
    std::string text;
    for (const std::string& line : header) text.append(line).append(LineEnd);

    // As at a start-up, a QSO line before any line with a date has today's.
    std::string date = st.DateText + "." + st.ContestYear;
    for (std::string_view line : SplitLines(log)) {
        if (!IsQsoLine(line)) continue;
        const LogLineFields fields = ReadLogLine(line);
        if (fields.hasDate) date = fields.date;
        if (fields.hasCall) text.append(CabrilloQsoLine(QsoOf(st, fields, date))).append(LineEnd);
    }
    text.append("END-OF-LOG:").append(LineEnd);
    return text;
}

void WriteCabrilloFile(ContestState& st, const Folder& dir) {
    const WholeFile log = dir.ReadWholeFile(st.LogFile);
    if (!log.opened) RunTimeFileError(log.err, FileOperation::Open, st.LogFile);
    if (log.err != 0) RunTimeFileError(log.err, FileOperation::Read, st.LogFile);
    const std::string name = CabrilloFileName(st.LogBaseName);
    if (int err = dir.ReplaceDurably(name, CabrilloText(st, log.content)); err != 0)
        RunTimeFileError(err, FileOperation::Write, name);
}

}  // namespace talven
