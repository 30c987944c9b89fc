// The QSOs of a log file as a start-up reads them, in the order of their date and time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/qso.h"

namespace talven {

// A log date MMM.DD.YYYY as yyyymmdd; a part that cannot be read is written as zeros.
std::string DigitDate(std::string_view logDate);
// A QSO's time as hhmm; a part that cannot be read is written as zeros.
std::string DigitTime(const Qso& qso);
// A QSO's call without the blanks that pad it.
std::string BareCall(const Qso& qso);

// Every QSO of the log's text, found by the rules a start-up reads the log with, ordered
// by date and time; QSOs of the same minute keep the order of the log. A QSO line before
// any line with a date has dateBeforeAny (MMM.DD.YYYY).
std::vector<Qso> QsosInTimeOrder(std::string_view log, std::string_view dateBeforeAny);

}  // namespace talven
