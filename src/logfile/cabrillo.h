// The log as a Cabrillo 3.0 file, the plain-text form in which contest organisers take
// logs: a header of tags, one "QSO:" line per QSO of the log, and "END-OF-LOG:" last.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "logfile/logged_qsos.h"
#include "logfile/station_details.h"
#include "model/state.h"

namespace talven {

// One QSO as a Cabrillo line gives it.
struct CabrilloQso {
    int band = 1;
    bool cw = true;
    std::string date;  // yyyy-mm-dd
    std::string time;  // hhmm
    std::string ownCall;
    std::string sent;
    std::string call;
    std::string received;
};

// A log date MMM.DD.YYYY as yyyy-mm-dd; a part that cannot be read is written as zeros,
// so that the line keeps its columns and the robot points at the date.
std::string CabrilloDate(std::string_view logDate);
// The "QSO:" line, without its line end: every field at least as wide as its column,
// one blank between fields, nothing cut.
std::string CabrilloQsoLine(const CabrilloQso& qso);
// The whole file, each line ending CR LF: the header from the state and the station's
// details, then one line for each of the QSOs in their order.
std::string CabrilloText(const ContestState& st, const std::vector<Qso>& qsos, const StationDetails& details);

}  // namespace talven
