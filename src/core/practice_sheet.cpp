// The practice sheet from the contest state.
#include "core/practice_sheet.h"

#include "model/qso.h"
#include "model/text.h"
#include "practice/sheet.h"

namespace talven {

// Turns the QSO lines held in memory into the checker's records, judges them against the stations'
// own QSOs and lays out the result as text lines. PracticeSheetNow builds the log once through
// CheckedLog and hands that same list to the judgement, the figures and the sheet. The contest
// state is only read.
std::vector<CheckedQso> CheckedLog(const ContestState& st) {
    std::vector<CheckedQso> log;
    // The store counts from 1, and each slot up to QsoCount must hold a line.
    for (int i = 1; i <= st.contest.QsoCount; ++i) {
        const Qso qso = QsoOfMemoryLine(*st.contest.QsoLineStore[static_cast<std::size_t>(i)], st.contest.ContestYear,
                                        st.contest.CurrentMode);
        const QsoMinute minute = MinuteOf(qso);
        // The time becomes minutes since midnight: 14:05 gives 845.
        log.push_back(
            {WithoutTrailingBlanks(qso.call), qso.sent, qso.received, qso.band, minute.hour * 60 + minute.minute});
    }
    return log;
}

std::vector<std::string> PracticeSheetNow(Console& con, const ContestState& st, const PracticeSession& practice) {
    SheetFacts facts;
    facts.ownCall = std::string(st.contest.OwnCall);
    facts.settings = practice.Settings();
    facts.startMinuteOfDay = practice.StartMinuteOfDay();
    facts.elapsedSeconds = practice.ElapsedSeconds(con.MonotonicNow());
    facts.claimed = st.contest.Totals.points;
    const std::vector<CheckedQso> log = CheckedLog(st);
    // Without a pile-up the log is judged against an empty list.
    const std::vector<StationQso> stations = practice.pileup() ? practice.pileup()->Qsos() : std::vector<StationQso>{};
    // Elapsed seconds are rounded up to whole minutes: 60 gives 1, 61 gives 2.
    const Judgement judgement = JudgeLog(log, stations, facts.startMinuteOfDay, (facts.elapsedSeconds + 59) / 60);
    const OperatorFigures figures =
        FiguresOf(log, stations, judgement, practice.Record(con.MonotonicNow()), facts.startMinuteOfDay);
    return PracticeSheetLines(facts, log, judgement, figures);
}

}  // namespace talven
