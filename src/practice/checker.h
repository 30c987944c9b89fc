// The log checker of the practice: each QSO of the operator's log judged against what the
// other station really sent and logged, and the scores that follow.
#pragma once

#include <string>
#include <vector>

#include "practice/pileup.h"

namespace talven {

// One QSO of the operator's log as the checker reads it.
struct CheckedQso {
    std::string call;      // without the blanks that pad it
    std::string sent;      // four characters
    std::string received;  // widened to four characters
    int band = 1;
    int minuteOfDay = 0;  // hh * 60 + mm of the log's time
};

enum class Fault {
    BustedCall,        // the call logged is not the station's
    WrongReceived,     // the number logged is not the one the station sent
    WrongSentByRelay,  // the number sent is not what the relay makes of the last number truly received
    WrongSentCopied,   // another number than the one logged as sent reached the station
    NotInLog,          // the station has no such QSO in its log
    DuplicateInTour,   // the station was worked on the band in the tour already
};

struct Verdict {
    std::vector<Fault> faults;
    std::string stationCall;    // the station's own call, where there was one
    std::string stationSent;    // the number it truly sent
    std::string relayMakes;     // what the number sent should have been
    std::string stationCopied;  // the number it logged as received
    // The station's own miscopy of the number that reached it right: told, not charged,
    // as a log checker charges the station that miscopied.
    bool stationMiscopied = false;
    bool Right() const { return faults.empty(); }
};

struct Judgement {
    std::vector<Verdict> verdicts;   // one for each QSO of the log, in its order
    int verified = 0;                // QSOs without a fault, each one point
    std::vector<int> perTenMinutes;  // QSOs of each ten minutes from the start
};

// The log's QSOs judged against the stations' own; startMinuteOfDay and elapsedMinutes
// frame the rate.
Judgement JudgeLog(const std::vector<CheckedQso>& log, const std::vector<StationQso>& stations, int startMinuteOfDay,
                   int elapsedMinutes);

// The minutes of the log's QSOs counted on from startMinuteOfDay's day, so that midnight
// does not go back.
std::vector<int> RunningMinutes(const std::vector<CheckedQso>& log, int startMinuteOfDay);

// The finding as the sheet words it.
std::string FaultText(Fault fault, const Verdict& verdict);
// The station's miscopy as the sheet tells it.
std::string MiscopyText(const Verdict& verdict);

}  // namespace talven
