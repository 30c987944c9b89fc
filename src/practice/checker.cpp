// Judging the operator's log QSO by QSO, as the contest's log checker does.
#include "practice/checker.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace talven {
namespace {

// Matches each QSO of the log to the station's QSO whose logIndex gives the same place, counted
// from 1, and gathers the faults into a verdict. JudgeLog first takes running minutes from
// RunningMinutes, because the duplicate test and the ten-minute counts both need times that do not
// fall back at midnight. FaultText and MiscopyText then word a verdict from the fields JudgeLog
// filled.
constexpr int MinutesOfDay = 24 * 60;
constexpr int TourMinutes = 30;
constexpr int RateBlockMinutes = 10;
constexpr std::size_t StationKeyLength = 8;

}  // namespace

// A time smaller than the one before counts as past midnight, so the log has to be in order of
// time; an equal time stays on the same day. From a start of 1430, the times 1435 and 5 become
// 1435 and 1445.
std::vector<int> RunningMinutes(const std::vector<CheckedQso>& log, int startMinuteOfDay) {
    std::vector<int> minutes;
    int day = 0;
    int last = startMinuteOfDay;
    for (const CheckedQso& q : log) {
        if (q.minuteOfDay < last % MinutesOfDay) ++day;
        last = day * MinutesOfDay + q.minuteOfDay;
        minutes.push_back(last);
    }
    return minutes;
}

Judgement JudgeLog(const std::vector<CheckedQso>& log, const std::vector<StationQso>& stations, int startMinuteOfDay,
                   int elapsedMinutes) {
    std::map<int, const StationQso*> byPlace;
    for (const StationQso& s : stations)
        if (s.logIndex > 0) byPlace[s.logIndex] = &s;
    const std::vector<int> minutes = RunningMinutes(log, startMinuteOfDay);
    // The first number sent without its first two characters; min keeps substr from throwing on a
    // shorter one.
    const std::string own =
        log.empty() ? "" : log.front().sent.substr(std::min<std::size_t>(2, log.front().sent.size()));

    Judgement j;
    std::set<std::tuple<std::string, int, int>> scored;  // station, band, tour
    for (std::size_t i = 0; i < log.size(); ++i) {
        const CheckedQso& q = log[i];
        Verdict v;
        const auto found = byPlace.find(static_cast<int>(i) + 1);
        const StationQso* station = found != byPlace.end() ? found->second : nullptr;
        if (station != nullptr) {
            v.stationCall = station->call;
            v.stationSent = station->sent;
            v.stationCopied = station->copied;
            if (station->call != q.call) v.faults.push_back(Fault::BustedCall);
            if (station->sent != q.received) v.faults.push_back(Fault::WrongReceived);
        }
        if (i > 0) {
            // Place i, counted from 1, is the QSO before this one. The relay takes what that
            // station truly sent, so a miscopy passed on faults this QSO too; without a station
            // the logged number serves.
            const auto before = byPlace.find(static_cast<int>(i));
            const std::string& truly = before != byPlace.end() ? before->second->sent : log[i - 1].received;
            v.relayMakes = RelayNumber(truly, own);
            if (v.relayMakes != q.sent) v.faults.push_back(Fault::WrongSentByRelay);
        }
        if (station == nullptr || !station->logged) v.faults.push_back(Fault::NotInLog);
        else if (station->reached != q.sent) v.faults.push_back(Fault::WrongSentCopied);
        else v.stationMiscopied = station->copied != station->reached;
        // Running minute 1445 gives tour 48, not tour 0 again. The key is kept even if the QSO has
        // other faults, so a later one with the same key is still a duplicate.
        const auto key = std::make_tuple(q.call.substr(0, StationKeyLength), q.band, minutes[i] / TourMinutes);
        if (!scored.insert(key).second) v.faults.push_back(Fault::DuplicateInTour);
        if (v.Right()) ++j.verified;
        j.verdicts.push_back(std::move(v));
    }
    // Rounded up and at least one: 25 minutes make 3 blocks. A QSO logged beyond them lengthens
    // the list below.
    const int blocks = std::max(1, (elapsedMinutes + RateBlockMinutes - 1) / RateBlockMinutes);
    j.perTenMinutes.assign(static_cast<std::size_t>(blocks), 0);
    for (const int m : minutes) {
        const int block = std::max(0, (m - startMinuteOfDay) / RateBlockMinutes);
        if (block >= static_cast<int>(j.perTenMinutes.size()))
            j.perTenMinutes.resize(static_cast<std::size_t>(block) + 1, 0);
        ++j.perTenMinutes[static_cast<std::size_t>(block)];
    }
    return j;
}

std::string FaultText(Fault fault, const Verdict& v) {
    switch (fault) {
        case Fault::BustedCall: return "busted call, the station was " + v.stationCall;
        case Fault::WrongReceived: return "wrong number received, it sent " + v.stationSent;
        case Fault::WrongSentByRelay: return "wrong number sent, the relay makes " + v.relayMakes;
        case Fault::WrongSentCopied:
            return v.stationCopied.empty() ? "wrong number sent, not copied"
                                           : "wrong number sent, copied as " + v.stationCopied;
        case Fault::NotInLog: return "not in the other station's log";
        case Fault::DuplicateInTour: return "duplicate in the tour";
    }
    return "";
}

std::string MiscopyText(const Verdict& v) { return "the station copied your number as " + v.stationCopied; }

}  // namespace talven
