// One QSO as a value: what the entry line, a log line read back and a line held in memory
// each give, and what its log line and its memory line are built from.
#pragma once

#include <string>
#include <string_view>

#include "model/formats.h"
#include "model/state.h"

namespace talven {

struct Qso {
    std::string date;  // MMM.DD.YYYY as the log line carries it
    int band = 1;      // 1..BandCount
    int mode = 1;      // 1 CW, 2 SSB
    std::string time;  // hh:mm; empty for a line read back that ended before it
    std::string call;  // nine characters, blank-padded
    std::string sent;  // four characters
    std::string received;
    char pointMark = '1';  // "1" a point, "-" a duplicate
};

// A number as typed or edited, widened to four characters by its two halves.
std::string WidenNumber(std::string_view typed);

// The QSO of the entry line on the current band, date and minute: the call blank-padded to
// nine characters, the number received widened to four.
Qso QsoOfEntry(const ContestState& st);
// The QSO of a log line read back, dated with the date in force (the line's own or the one
// a line before it gave).
Qso QsoOfLogLine(const LogLineFields& fields, std::string_view date);
// The QSO of a line held in memory; a year or a mode the line was kept without is taken
// from the fallbacks.
Qso QsoOfMemoryLine(const StoredQso& stored, std::string_view fallbackYear, int fallbackMode);

// Its line in the log file, without the line end.
std::string LogLineOf(const Qso& qso);
// Its line in memory, with the year and the mode that line has no room for.
StoredQso MemoryLineOf(const Qso& qso);

// The relay rule: the last two digits of the number received open the next number sent.
std::string RelayDigitsOf(const Qso& qso);

// The hour and the minutes of its time: each a number, or not valid and then 0.
struct QsoMinute {
    bool hourValid = false;
    int hour = 0;
    int minute = 0;
};
QsoMinute MinuteOf(const Qso& qso);

}  // namespace talven
