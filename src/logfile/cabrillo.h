// The log as a Cabrillo 3.0 file, the plain-text form in which contest organisers take
// logs: a header of tags, one "QSO:" line per QSO of the log, and "END-OF-LOG:" last.
#pragma once

#include <string>
#include <string_view>

#include "model/state.h"
#include "sys/folder.h"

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
// The whole file, each line ending CR LF: the header from the state, then the QSOs of the
// log's text in its order, found by the rules a start-up reads the log with.
std::string CabrilloText(const ContestState& st, std::string_view log);
// Reads the log as it stands and writes the Cabrillo file afresh over any older one; a
// failure ends the program with the run-time error, leaving every other file as it is.
void WriteCabrilloFile(ContestState& st, const Folder& dir);

}  // namespace talven
