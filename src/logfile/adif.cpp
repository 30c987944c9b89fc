// The ADIF file written beside the Cabrillo file.
#include "logfile/adif.h"

#include <algorithm>

#include "model/formats.h"
#include "model/state.h"
#include "model/text.h"
#include "model/version.h"

namespace talven {
namespace {

bool PrintableAscii(std::string_view value) {
    // Holds whether char is signed or not: a byte from 128 up is either negative, and so below the
    // blank, or above the tilde.
    return std::all_of(value.begin(), value.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

// The year 2025 is split into 20 and 25; digits above the thousands are dropped.
std::string FourDigits(int value) { return TwoDigits(value / 100 % 100) + TwoDigits(value % 100); }

// A date with a part the log did not give would be no date to a reader; the QSO is
// better reported without one.
std::string QsoDate(std::string_view date) {
    // Expects yyyymmdd. For "20250300" the day is "00", so the result is empty, AdifField then
    // gives no field and Record leaves the date out. A text shorter than six characters would make
    // substr throw.
    const bool readable = date.substr(0, 4) != "0000" && date.substr(4, 2) != "00" && date.substr(6, 2) != "00";
    return readable ? std::string(date) : "";
}

// The band indexes the table unchecked, so it must be a valid band number by now.
std::string Record(std::string_view ownCall, const Qso& qso) {
    const std::string fields[] = {
        AdifField("CALL", BareCall(qso)),
        AdifField("QSO_DATE", QsoDate(DigitDate(qso.date))),
        AdifField("TIME_ON", DigitTime(qso)),
        AdifField("BAND", Bands[qso.band].adifName),
        AdifField("MODE", qso.mode == 1 ? "CW" : "SSB"),
        AdifField("STATION_CALLSIGN", ownCall),
        AdifField("STX_STRING", qso.sent),
        AdifField("SRX_STRING", qso.received),
        AdifField("CONTEST_ID", AdifContestId),
    };
    std::string record;
    // A value that is empty or not printable has come back as an empty field; skipping it avoids a
    // stray blank in the record.
    for (const std::string& field : fields)
        if (!field.empty()) record.append(field).append(" ");
    return record.append("<EOR>");
}

}  // namespace

std::string AdifField(std::string_view name, std::string_view value) {
    if (value.empty() || !PrintableAscii(value)) return "";
    // The value "1405" for TIME_ON gives "<TIME_ON:4>1405".
    return "<" + std::string(name) + ":" + std::to_string(value.size()) + ">" + std::string(value);
}

std::string AdifText(std::string_view ownCall, const std::vector<Qso>& qsos, const CalendarDay& date,
                     const ClockTime& time) {
    // The date and time are joined by one blank, as in "20250309 140507".
    const std::string created = FourDigits(date.year) + TwoDigits(date.month) + TwoDigits(date.day) + " " +
                                TwoDigits(time.hour) + TwoDigits(time.minute) + TwoDigits(time.second);
    // Plain text must come first: a file that opens with "<" is taken by ADIF readers to have no
    // header.
    const std::string header[] = {
        "TALVEN CONTEST log, exported by " + std::string(ProgramName),
        AdifField("ADIF_VER", AdifVersion),
        AdifField("PROGRAMID", ProgramName),
        AdifField("PROGRAMVERSION", ProgramVersion),
        AdifField("CREATED_TIMESTAMP", created),
        "<EOH>",
    };
    std::string text;
    for (const std::string& line : header) text.append(line).append(LineEnd);
    for (const Qso& qso : qsos) text.append(Record(ownCall, qso)).append(LineEnd);
    return text;
}

}  // namespace talven
