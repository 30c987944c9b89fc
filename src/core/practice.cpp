// The practice's ties to the contest state.
#include "core/practice.h"

#include "logfile/station_list.h"
#include "model/formats.h"
#include "model/text.h"
#include "practice/sheet.h"

namespace talven {
namespace {

// Minutes since midnight: 14:05 gives 14 * 60 + 5 = 845.
int MinuteOfDay(Console& con) {
    const TimeOfDay time = con.ReadTime();
    return time.hour * 60 + time.minute;
}

// The list is loaded into a temporary state, so the station table of the running contest is not
// touched. Entries start at index 1, and the call is the first eight characters without their
// padding.
std::vector<std::string> ListedCalls(const Folder& dir) {
    const auto list = std::make_unique<ContestState>();
    LoadStationList(*list, dir);
    std::vector<std::string> calls;
    for (int i = 1; i <= list->StationCount; ++i)
        calls.push_back(WithoutTrailingBlanks(list->StationTable[static_cast<std::size_t>(i)].Sub(1, 8)));
    return calls;
}

}  // namespace

void BeginPractice(Logger& lg) {
    // Outside a practice nothing is started. With a practice but no sound, the session still
    // begins and only StartSound is left out.
    if (!lg.practice) return;
    lg.practice->Begin(std::string(lg.st.OwnCall), ListedCalls(lg.dir), lg.station.Settings().cuts,
                       lg.con.MonotonicMs(), MinuteOfDay(lg.con));
    if (!lg.sound) return;
    const PracticeSettings& settings = lg.practice->Settings();
    lg.practice->StartSound({lg.sound->SampleRate(), settings.pitchHz, settings.difficulty, settings.seed});
}

// QsoCount serves as the place of the QSO, so this must be called after the QSO is counted and
// before the next one is.
void NotePracticeQso(Logger& lg) {
    if (lg.practice) lg.practice->OperatorLogged(lg.st.QsoCount);
}

std::string PracticeLead(Logger& lg) {
    if (!lg.practice) return "";
    // Minutes are not carried into hours: 3725 seconds give 62 minutes and 5 seconds.
    const int seconds = lg.practice->ElapsedSeconds(lg.con.MonotonicMs());
    return "PRACTICE " + std::to_string(seconds / 60) + ":" + TwoDigits(seconds % 60) + "  score " +
           std::to_string(lg.st.Totals.points) + (lg.soundProblem.empty() ? "" : "  no sound");
}

std::vector<CheckedQso> CheckedLog(const ContestState& st) {
    std::vector<CheckedQso> log;
    for (int i = 1; i <= st.QsoCount; ++i) {
        // Slots 1 to QsoCount must all be filled, as each is dereferenced without a test. The view
        // points into the stored line, so the texts are copied into strings for the result.
        const std::string_view line = st.QsoLineStore[static_cast<std::size_t>(i)]->line.view();
        CheckedQso q;
        q.call = WithoutTrailingBlanks(Field(line, QsoLineColumn::Call));
        q.sent = std::string(Field(line, QsoLineColumn::Sent));
        q.received = std::string(Field(line, QsoLineColumn::Received));
        q.band = BandFromText(Field(line, QsoLineColumn::Band));
        const std::string_view time = Field(line, QsoLineColumn::Time);
        int hour = 0, minute = 0;
        ReadTimeNumber(time.substr(0, 2), hour);
        // Position 3 skips the separator: "14:05" is read as 14 and 05, giving minute 845. A time
        // field shorter than three characters would make substr throw.
        ReadTimeNumber(time.substr(3, 2), minute);
        q.minuteOfDay = hour * 60 + minute;
        log.push_back(std::move(q));
    }
    return log;
}

// Needs a practice: the pointer is dereferenced at once, unlike in PracticeLead, which tests it
// first.
std::vector<std::string> PracticeSheetNow(Logger& lg) {
    const PracticeSession& session = *lg.practice;
    const long long now = lg.con.MonotonicMs();
    SheetFacts facts;
    facts.ownCall = std::string(lg.st.OwnCall);
    facts.settings = session.Settings();
    facts.startMinuteOfDay = session.StartMinuteOfDay();
    facts.elapsedSeconds = session.ElapsedSeconds(now);
    facts.claimed = lg.st.Totals.points;
    const std::vector<CheckedQso> log = CheckedLog(lg.st);
    const std::vector<StationQso> stations = session.pileup() ? session.pileup()->Qsos() : std::vector<StationQso>{};
    // Elapsed time is rounded up to whole minutes: 60 seconds give 1, 61 give 2.
    const Judgement judgement = JudgeLog(log, stations, facts.startMinuteOfDay, (facts.elapsedSeconds + 59) / 60);
    return PracticeSheetLines(facts, log, judgement);
}

}  // namespace talven
