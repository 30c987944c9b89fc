// The log as an ADIF 3.1 file, the form in which logging programs and QSL services take
// logs: a header, then one record of fields per QSO.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "logfile/logged_qsos.h"
#include "model/calendar.h"

namespace talven {

constexpr std::string_view AdifVersion = "3.1.4";
// The contest's name as the Cabrillo file gives it, so that both files name it alike.
constexpr std::string_view AdifContestId = "TALVEN-CONTEST";

// "<NAME:length>value", the length counting the value's bytes; empty for an empty value
// and for one with a byte outside printable ASCII, which a damaged log can hold and which
// no ADIF reader is bound to take.
std::string AdifField(std::string_view name, std::string_view value);
// The whole file, each line ending CR LF: the header, stamped with the moment given, then
// one record per QSO in their order, ownCall (as typed) the station's call in each.
std::string AdifText(std::string_view ownCall, const std::vector<Qso>& qsos, const CalendarDay& date,
                     const ClockTime& time);

}  // namespace talven
