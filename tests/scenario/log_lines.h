// Log files written the way the program writes them, for scenarios that start on an old log.
#pragma once

#include <string>
#include <string_view>

#include "logfile/formats.h"

namespace talven::testing {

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
