// The practice's pace: a perfect operator on the virtual clock, who copies every
// character, answers the moment a transmission has been keyed in full and works every
// caller with Enter alone, against seeded pile-ups; QSOs an hour and the parts of a cycle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stats.h"

namespace bench {

struct PracticeCycleFigures {
    int qsos = 0;
    int minutes = 0;
    Samples cq;        // ms of CQ keyed before a QSO's caller, 0 where the thanks drew him
    Samples answer;    // ms from the end of the CQ or thanks keyed to the end of the call heard
    Samples exchange;  // ms from the call and number keyed to the end of the caller's number
    Samples ownPart;   // of it, ms of the operator's own call and number keyed
    Samples thanks;    // ms of the thanks keyed, from the Enter that logs the QSO
    std::vector<std::string> problems;
    double QsosAnHour() const { return minutes > 0 ? qsos * 60.0 / minutes : 0; }
};

// Each seed played for minutes of virtual time at difficulty 0, activity 3, wpm; cut: the
// operator sends 0 as T and 9 as N in his number.
PracticeCycleFigures MeasurePracticeCycle(const std::vector<std::uint64_t>& seeds, int minutes, int wpm, bool cut);

}  // namespace bench
