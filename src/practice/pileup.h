// The simulated pile-up: stations that call after a CQ, send their relay number, copy the
// operator's and keep their own logs, on a clock handed in, all of it from one seed.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/super_check.h"
#include "practice/random.h"
#include "station/messages.h"
#include "sys/moment.h"

namespace talven {

struct PracticeSettings {
    static constexpr int kMinActivity = 1, kMaxActivity = 5, kDefaultActivity = 3;
    static constexpr int kMinDifficulty = 0, kMaxDifficulty = 3, kDefaultDifficulty = 1;
    int activity = kDefaultActivity;      // how many callers a CQ draws
    int difficulty = kDefaultDifficulty;  // 0: nothing lost, nobody miscopies; 3: a crowded, fading band
    std::uint64_t seed = 1;
    int minutes = 0;  // the practice ends by itself after so long; 0: at quit
    // The callers' speeds: from so many wpm below the operator's to so many above, most
    // of them around the middle, none below kMinCallerWpm.
    static constexpr int kMaxSpeedSpreadWpm = 20, kDefaultSlowerWpm = 6, kDefaultFasterWpm = 4;
    static constexpr int kMinCallerWpm = 10;
    int slowerWpm = kDefaultSlowerWpm;
    int fasterWpm = kDefaultFasterWpm;
    static constexpr int kMinPitchHz = 300, kMaxPitchHz = 1200, kDefaultPitchHz = 600;
    int pitchHz = kDefaultPitchHz;  // the sidetone's, and the middle of the callers'
    bool audio = true;              // the band is heard; no: text only
    bool text = true;               // what the stations send is shown on its row; no: by ear alone
    std::string wavPath;            // the sound goes to this WAV file instead of the device
};

// One transmission of a simulated station, as a mixer takes it: who, what, from when, how
// fast, at which pitch (Hz from the operator's) and how loud (0 to 1). heard: the text as
// the operator copies it, each character lost to fading or interference as a "_". inQso:
// sent by the station in a QSO with the operator, as part of it.
struct Transmission {
    std::string caller;
    std::string text;
    std::string heard;
    Moment start{};
    int wpm = 0;
    int pitchOffsetHz = 0;
    double loudness = 1.0;
    bool inQso = false;
    Moment End() const;
};

// A QSO as the other station had it: its call, the number it sent (its relay number),
// the number it copied from the operator, whether it logged the QSO (a TU came), the
// operator's QSO it belongs to (the place in the log, 0: none was logged meanwhile), and
// the operator's number as it reached it, before its own ear made another of it.
struct StationQso {
    std::string call;
    std::string sent;
    std::string copied;
    bool logged = false;
    int logIndex = 0;
    std::string reached;
};

class Pileup {
public:
    // calls: the folder's station list; file: the super check partial file, or none; it
    // outlives the pile-up. The callers come from the list, then from the file, then are
    // generated.
    Pileup(const PracticeSettings& settings, std::vector<std::string> calls, std::string ownCall,
           const SuperCheckCalls* file = nullptr);

    // The moment of the practice's start and the second of the day it was then, which
    // the tours are counted from.
    void StartClock(Moment start, int secondOfDay);
    // The operator sent text at wpm, keyed by end and known to be whole at heard (the
    // silence after it): the stations answer it, each its reply delay after its end, and
    // none before heard.
    void Hear(std::string_view text, Moment end, Moment heard, int wpm);
    // The operator starts keying text at start: a careless caller does not wait for its
    // end when it begins with the thanks.
    void HearStart(std::string_view text, Moment start, int wpm);
    // The operator logged the QSO at this place of the log: it belongs to the station now
    // in the QSO, or the one whose QSO ended last.
    void OperatorLogged(int logIndex);
    // Transmissions that have ended by now, and not given out before, oldest first.
    std::vector<Transmission> TakeEnded(Moment now);
    // Transmissions sent since the last call, for the sound of the band, oldest first.
    std::vector<Transmission> TakeKeyed() { return std::exchange(keyed_, {}); }
    // When the next transmission ends; WaitPlan's no-deadline when none is on the air.
    Moment NextDeadline() const;

    const std::vector<StationQso>& Qsos() const { return qsos_; }
    // The call of the station in a QSO with the operator; empty between QSOs.
    std::string InQso() const;
    // The calls of the stations calling or in a QSO.
    std::vector<std::string> CallsOnTheAir() const;
    // The calls of stations that gave up calling, in the order they left.
    const std::vector<std::string>& Departed() const { return departed_; }
    // Calls of stations that called and are on no list: neither the station list nor the file.
    const std::set<std::string>& Unlisted() const { return unlisted_; }
    void SetCutNumbers(const CutNumbers& cuts) { cuts_ = cuts; }

private:
    enum class State { Calling, InQso, Gone };
    struct Caller {
        std::string call;
        std::string ownDigits;     // the two characters of its own
        std::string lastReceived;  // its relay chain: the last number it copied
        int wpm = 0;
        Span replyDelay{0};
        int patience = 0;
        double miscopy = 0;
        int pitchOffsetHz = 0;
        double loudness = 1.0;
        State state = State::Gone;
        bool worked = false;
        Moment workedAt{};  // its last QSO logged, on its side
        int qso = -1;       // its QSO in qsos_ while in one
        std::string lastText;
        CutNumbers cuts;        // the digits it sends as letters
        bool careless = false;  // calls over QSOs and tail-ends
        int failures = 0;       // rounds it called in and another was worked or nobody
        bool calledLast = false;
        bool fillAsked = false;  // in this QSO
    };
    struct Message;

    void NewRound(Moment end, int wpm);
    void Arrive(Moment now, int wpm);
    void CountFailures(const Message& message);
    void AnswerCurrent(Caller& caller, const Message& message, Moment end);
    void CallersHearCalls(const Message& message, Moment end);
    void CarelessCallOver(Moment end);
    void StartQso(Caller& caller);
    void TakeNumber(Caller& caller, std::string_view number, Moment end);
    void Copy(const Caller& caller, std::string_view number, StationQso& qso);
    std::string Exchange(const Caller& caller);
    std::string NearReply(const Caller& caller);
    void Send(Caller& caller, std::string text, Moment after);
    void SendAt(Caller& caller, std::string text, Moment start);
    bool OnAir(const Caller& caller, Moment at) const;
    std::string Faded(std::string_view text);
    Caller* Current();
    Caller MakeCaller(std::string call, int wpm);
    int CallerWpm(int operatorWpm);
    int TourOf(Moment at) const;
    Caller* Returning(Moment now);
    std::string NewCall();
    std::string FileCall();

    PracticeSettings settings_;
    PracticeRandom random_;
    std::vector<std::string> listed_;
    std::size_t nextListed_ = 0;
    const SuperCheckCalls* file_;
    std::string ownCall_;
    CutNumbers cuts_;
    std::vector<Caller> callers_;
    std::set<std::string> used_;
    std::vector<StationQso> qsos_;
    int lastEnded_ = -1;
    std::vector<Transmission> onAir_;
    std::vector<Transmission> keyed_;
    std::vector<std::string> departed_;
    std::set<std::string> unlisted_;
    Moment clockStart_{};
    int clockStartSecond_ = 0;
    Moment tailEndFrom_ = Moment::min();  // the thanks careless callers tail-ended last
    Moment notBefore_{};                  // no answer starts before the message was heard whole
};

// The number a station sends: the last two characters of the last number it received,
// then its own two.
std::string RelayNumber(std::string_view lastReceived, std::string_view ownDigits);

// The number a station's text carries as the operator copies it, in digits (a cut T read
// as 0, an N as 9), the last where it comes twice; not the call nor a "5NN"; empty when
// it carries none.
std::string NumberIn(std::string_view text, std::string_view call);

}  // namespace talven
