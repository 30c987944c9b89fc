// Files as the program writes them: old logs for scenarios to start on, and the lines
// expected of the files it writes.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "model/formats.h"
#include "model/version.h"

namespace talven::testing {

// The lines of a file as the program writes them, each ending in CR LF.
inline std::string CrLfLines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) text.append(line).append(LineEnd);
    return text;
}

// The header tags that open every Cabrillo file without station details, and its last line.
inline std::string CabrilloHeader(const std::string& ownCall, int points) {
    return CrLfLines({
        "START-OF-LOG: 3.0",
        "CONTEST: TALVEN-CONTEST",
        "CALLSIGN: " + ownCall,
        "LOCATION:",
        "CATEGORY-OPERATOR: SINGLE-OP",
        "CATEGORY-ASSISTED:",
        "CATEGORY-MODE: CW",
        "CATEGORY-BAND: ALL",
        "CATEGORY-POWER:",
        "CATEGORY-STATION:",
        "CATEGORY-TRANSMITTER:",
        "CLAIMED-SCORE: " + std::to_string(points),
        "CLUB:",
        "CREATED-BY: talven " + std::string(ProgramVersion),
        "NAME:",
        "ADDRESS:",
        "EMAIL:",
        "OPERATORS:",
        "SOAPBOX:",
    });
}
inline const std::string CabrilloEnd = "END-OF-LOG:\r\n";

// One log line with its line end; the call is padded to nine characters.
inline std::string LogQsoLine(std::string_view date, std::string_view band, std::string_view time,
                              std::string_view call, std::string_view sent, std::string_view received,
                              char pointMark = '1', std::string_view mode = "CW") {
    std::string padded(call);
    padded.resize(9, ' ');
    return MakeLogLine(date, band, mode, time, padded, sent, received, pointMark) + std::string(LineEnd);
}

// The QSO lines of a log file, without header or footer.
inline std::string QsoLinesOf(std::string_view log) {
    std::string lines;
    for (std::string_view line : SplitLines(log))
        if (IsQsoLine(line)) lines.append(line).append(LineEnd);
    return lines;
}

}  // namespace talven::testing
