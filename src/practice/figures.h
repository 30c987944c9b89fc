// The operator's figures of a practice, for the whole of it and for each ten minutes: his
// rate, how much he copied right the first time, how often he asked again, how soon he
// answered, and the kinds of his busted calls and wrong numbers.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "practice/checker.h"
#include "sys/moment.h"

namespace talven {

// Every moment of the record is a span from the practice's start.

// A QSO as the operator first logged it, before any correction: what he copied, and when.
struct FirstCopy {
    std::string call;
    std::string received;  // widened to four characters
    Span at{};
};

// One moment the operator reacted: his first key after the end of a caller's
// transmission, and how long after that end it came.
struct Reaction {
    Span at{};
    Span after{};
};

// What the practice kept of the operator's doing, beside the log.
struct OperatorRecord {
    std::vector<FirstCopy> firstCopies;  // by the place in the log, from 1
    std::vector<Span> repeats;           // each message that asked for a repeat
    std::vector<Reaction> reactions;
    Span elapsed{};
    Span startOffset{};  // how far into its first minute the practice began
};

// The figures of one stretch of the practice.
struct Figures {
    int qsos = 0;
    double perHour = 0;
    int judged = 0;  // QSOs with a station to judge the copy by
    int callsRight = 0;
    int numbersRight = 0;
    int repeats = 0;
    std::optional<Span> medianReaction;  // none without a reaction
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
