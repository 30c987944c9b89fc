// The Cabrillo file written at quit.
#include "logfile/cabrillo.h"

#include "model/formats.h"
#include "model/version.h"

namespace talven {
namespace {

// The widths of the Cabrillo QSO template's columns.
constexpr std::size_t CallColumn = 13, ExchangeColumn = 6;
constexpr int FrequencyColumn = 5;

// The text padded with blanks to at least width; a longer text is kept whole.
std::string AtLeast(std::string_view text, std::size_t width) {
    // "599" in a column of 6 gets three blanks; a text over the width pushes the rest of its line
    // to the right.
    std::string out(text);
    if (out.size() < width) out.resize(width, ' ');
    return out;
}

// A yyyymmdd date as yyyy-mm-dd.
std::string Dashed(std::string_view date) {
    // "20250309" becomes "2025-03-09". The text needs at least six characters, or substr throws.
    return std::string(date.substr(0, 4)) + "-" + std::string(date.substr(4, 2)) + "-" + std::string(date.substr(6, 2));
}

// The values are matched to CabrilloQso's fields by position. Five of the neighbouring fields are
// strings or take one, so a changed order would still compile and put values in the wrong columns.
CabrilloQso QsoOf(const ContestState& st, const Qso& qso) {
    return {qso.band,      qso.mode == 1, CabrilloDate(qso.date), DigitTime(qso), st.contest.OwnCall.str(), qso.sent,
            BareCall(qso), qso.received};
}

// A tag line; a tag without a value is still written, for the operator to fill in.
std::string Tag(std::string_view tag, std::string_view value) {
    std::string line(tag);
    line.append(":");
    if (!value.empty()) line.append(" ").append(value);
    return line;
}

}  // namespace

// The ADIF file reads its dates through DigitDate too, but leaves out a date with a zero part,
// where this one keeps the zeros.
std::string CabrilloDate(std::string_view logDate) { return Dashed(DigitDate(logDate)); }

std::string CabrilloQsoLine(const CabrilloQso& qso) {
    // A QSO carries its band and no frequency, so the band's lowKhz stands in the frequency
    // column. The received exchange comes last and is not padded, which avoids trailing blanks.
    return "QSO: " + RightAligned(Bands[qso.band].lowKhz, FrequencyColumn) + " " + (qso.cw ? "CW" : "PH") + " " +
           qso.date + " " + qso.time + " " + AtLeast(qso.ownCall, CallColumn) + " " +
           AtLeast(qso.sent, ExchangeColumn) + " " + AtLeast(qso.call, CallColumn) + " " + qso.received;
}

// The claimed score is taken from the state, not counted from the QSOs given, so Totals must
// already match the log; ExportLogFile scores the log into a fresh state for this reason.
std::string CabrilloText(const ContestState& st, const std::vector<Qso>& qsos, const StationDetails& details) {
    std::vector<std::string> header = {
        "START-OF-LOG: 3.0",
        "CONTEST: TALVEN-CONTEST",
        std::string("CALLSIGN: ") + st.contest.OwnCall,
        Tag("LOCATION", details.location),
        "CATEGORY-OPERATOR: SINGLE-OP",
        Tag("CATEGORY-ASSISTED", details.assisted),
        "CATEGORY-MODE: CW",
        "CATEGORY-BAND: ALL",
        Tag("CATEGORY-POWER", details.power),
        Tag("CATEGORY-STATION", details.station),
        Tag("CATEGORY-TRANSMITTER", details.transmitter),
        "CLAIMED-SCORE: " + std::to_string(st.contest.Totals.points),
        Tag("CLUB", details.club),
        "CREATED-BY: " + std::string(ProgramName) + " " + std::string(ProgramVersion),
        Tag("NAME", details.name),
    };
    // Without an address one bare "ADDRESS:" is written to be filled in; otherwise each line of it
    // gets a tag of its own.
    if (details.address.empty()) header.push_back(Tag("ADDRESS", ""));
    for (const std::string& line : details.address) header.push_back(Tag("ADDRESS", line));
    for (const std::string& line :
         {Tag("EMAIL", details.email), Tag("OPERATORS", details.operators), Tag("SOAPBOX", details.soapbox)})
        header.push_back(line);

    std::string text;
    // Line ends are added here and not in the helpers, so the header lines and CabrilloQsoLine
    // must come without them.
    for (const std::string& line : header) text.append(line).append(LineEnd);
    for (const Qso& qso : qsos) text.append(CabrilloQsoLine(QsoOf(st, qso))).append(LineEnd);
    // Written even when there are no QSOs, so an empty log still gives a closed file.
    text.append("END-OF-LOG:").append(LineEnd);
    return text;
}

}  // namespace talven
