// The practice's ties to the contest state.
#include "app/practice.h"

#include "logfile/station_list.h"
#include "model/text.h"

namespace talven {
namespace {

// Connects the contest state, the console's clock and the sound device to the practice object.
// Outside a practice lg.practice is null and the functions that take the Logger do nothing, or
// give an empty text, so callers need not ask first. ListedCalls supplies BeginPractice with the
// folder's calls.
std::vector<std::string> ListedCalls(const Folder& dir) {
    // Loaded into a contest state of its own, so the running contest's table stays untouched.
    const auto list = std::make_unique<ContestState>();
    LoadStationList(*list, dir);
    std::vector<std::string> calls;
    // The table is read from 1, and StationCount is itself a valid index.
    for (int i = 1; i <= list->contest.StationCount; ++i)
        calls.push_back(WithoutTrailingBlanks(list->contest.StationTable[static_cast<std::size_t>(i)].Sub(1, 8)));
    return calls;
}

}  // namespace

void BeginPractice(Logger& lg) {
    if (!lg.practice) return;
    const TimeOfDay time = lg.con.ReadTime();
    lg.practice->Begin(std::string(lg.st.contest.OwnCall), ListedCalls(lg.dir), lg.station.Settings().cuts,
                       lg.con.MonotonicNow(), time.hour * 60 + time.minute, time.second, &lg.st.contest.SuperCheck);
    if (!lg.sound) return;
    const PracticeSettings& settings = lg.practice->Settings();
    lg.practice->StartSound({lg.sound->SampleRate(), settings.pitchHz, settings.difficulty, settings.seed});
}

void NotePracticeQso(Logger& lg, const Qso& qso) {
    if (lg.practice)
        lg.practice->OperatorLogged(lg.st.contest.QsoCount, WithoutTrailingBlanks(qso.call), qso.received,
                                    lg.con.MonotonicNow());
}

void NotePracticeKey(Logger& lg) {
    if (lg.practice) lg.practice->OperatorKey(lg.con.MonotonicNow());
}

std::string PracticeLead(Logger& lg) {
    if (!lg.practice) return "";
    const int seconds = lg.practice->ElapsedSeconds(lg.con.MonotonicNow());
    // Minutes run on past the hour: 3725 seconds show as 62:05.
    return "PRACTICE " + std::to_string(seconds / 60) + ":" + TwoDigits(seconds % 60) + "  score " +
           std::to_string(lg.st.contest.Totals.points) + (lg.soundProblem.empty() ? "" : "  no sound");
}

}  // namespace talven
