// The operator's figures of a practice, for the whole of it and for each ten minutes: his
// rate, how much he copied right the first time, how often he asked again, how soon he
// answered, and the kinds of his busted calls and wrong numbers.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "practice/checker.h"

namespace talven {

// A QSO as the operator first logged it, before any correction: what he copied, and when
// (milliseconds from the practice's start).
struct FirstCopy {
    std::string call;
    std::string received;  // widened to four characters
    long long atMs = 0;
};

// One moment the operator reacted: his first key after the end of a caller's
// transmission, and how long after that end it came.
struct Reaction {
    long long atMs = 0;
    long long afterMs = 0;
};

// What the practice kept of the operator's doing, beside the log.
struct OperatorRecord {
    std::vector<FirstCopy> firstCopies;  // by the place in the log, from 1
    std::vector<long long> repeatsAtMs;  // each message that asked for a repeat
    std::vector<Reaction> reactions;
    long long elapsedMs = 0;
    long long startOffsetMs = 0;  // how far into its first minute the practice began
};

// The figures of one stretch of the practice; a share or a mean of nothing is -1.
struct Figures {
    int qsos = 0;
    double perHour = 0;
    int judged = 0;  // QSOs with a station to judge the copy by
    int callsRight = 0;
    int numbersRight = 0;
    int repeats = 0;
    long long medianReactionMs = -1;
    int bustedCalls = 0;
    int wrongNumbers = 0;
};

struct OperatorFigures {
    Figures whole;
    std::vector<Figures> perTenMinutes;
    std::map<std::string, int> bustedByKind;  // the kind's words, how many
    std::map<std::string, int> wrongByKind;
};

// The figures from the log as it stands, the stations' own QSOs, the checker's judgement
// and the record; a QSO falls in the ten minutes its log time gives, anything else by its
// moment.
OperatorFigures FiguresOf(const std::vector<CheckedQso>& log, const std::vector<StationQso>& stations,
                          const Judgement& judgement, const OperatorRecord& record, int startMinuteOfDay);

// Whether a message of the operator's asks a station to send again: "AGN", a "?", a word
// asking with "?" ("NR?"), or a call with "?" for what was not copied.
bool AsksForRepeat(std::string_view message);

// What went wrong between the copy and the truth, in the sheet's words; empty when nothing.
std::string CallErrorKind(std::string_view logged, std::string_view truth);
std::string NumberErrorKind(std::string_view logged, std::string_view truth);

}  // namespace talven
