// The callers of the pile-up: who comes, what each hears in the operator's messages, and
// what each answers.
#include "practice/pileup.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/qso.h"
#include "practice/calls.h"
#include "station/morse_timing.h"
#include "sys/wait_plan.h"

namespace talven {
namespace {

constexpr double UnlistedShare = 0.1;
// A station worked in an earlier tour calls again as a new QSO; one worked in this tour
// comes back as a duplicate only rarely, and never soon after its QSO.
constexpr double ReturnShare = 0.05;
constexpr double DuplicateShare = 0.01;
constexpr Span DuplicateQuiet = 10min;
constexpr int TourSeconds = 30 * 60;
constexpr double CallsTwiceShare = 0.1;
constexpr double MeanPatienceRounds = 4.0;
constexpr int MinReplyDelayMs = 100, MaxReplyDelayMs = 600;
// A round's callers start one after the other, so many ms apart.
constexpr int MinStaggerMs = 150, MaxStaggerMs = 450;
// A careless caller starts so soon after the operator's thanks is keyed.
constexpr int MinTailEndMs = 50, MaxTailEndMs = 200;
// After failing to get through twice a caller slows down by so much.
constexpr int MinSlowDownWpm = 2, MaxSlowDownWpm = 4;
constexpr int FailuresBeforeSlowing = 2;
constexpr int MaxPitchOffsetHz = 300;
constexpr double PitchSpreadHz = 120;
// By skill (1 to 3): how many send 0 as T, and of those how many 9 as N too.
constexpr std::array<double, 3> CutShare = {0.1, 0.25, 0.45};
constexpr double CutNineShare = 0.6;
// What comes before the number in an answer, and how often; how often the number twice.
constexpr std::array<std::string_view, 3> Fillers = {"R", "TU", "5NN"};
constexpr double FillerShare = 0.25;
constexpr double NumberTwiceShare = 0.1;
// Called with a near call, a caller sends its call and number, else its call alone.
constexpr double NearWithNumberShare = 0.5;
// By difficulty: the share of characters lost on the way, how often a caller of the
// least skill miscopies a number, how often the operator's number reaches the station
// in the QSO too damaged to copy, and how many callers are careless.
constexpr std::array<double, 4> LostShare = {0.0, 0.02, 0.05, 0.10};
constexpr std::array<double, 4> MiscopyShare = {0.0, 0.04, 0.08, 0.15};
constexpr std::array<double, 4> DamagedShare = {0.0, 0.04, 0.07, 0.10};
constexpr std::array<double, 4> CarelessShare = {0.0, 0.0, 0.12, 0.25};

bool IsNumberWord(std::string_view word) {
    return !word.empty() && word.size() <= 4 &&
           std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A "?" counts as the digit, so a partial call such as UA? still passes as a call.
bool IsCallWord(std::string_view word) {
    const bool letter = std::any_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    const bool digit = std::any_of(word.begin(), word.end(), [](char c) { return (c >= '0' && c <= '9') || c == '?'; });
    return word.size() >= 3 && letter && digit;
}

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (c == ' ') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

}  // namespace

Moment Transmission::End() const { return start + MorseDuration(text, wpm); }

// The last two of the four digits received, then the station's own: 1234 and 42 make 3442.
std::string RelayNumber(std::string_view lastReceived, std::string_view ownDigits) {
    const std::string widened = WidenNumber(lastReceived);
    return widened.substr(std::min<std::size_t>(2, widened.size()), 2) + std::string(ownDigits);
}

std::string NumberIn(std::string_view text, std::string_view call) {
    CutNumbers cuts;
    cuts.Cut('0', 'T');
    cuts.Cut('9', 'N');
    std::string number;
    for (const std::string& word : Words(text)) {
        const std::string digits = cuts.Uncut(word);
        if (word != call && digits.size() == 4 && IsNumberWord(digits)) number = digits;
    }
    return number;
}

// What a station makes of one message of the operator's.
struct Pileup::Message {
    bool cq = false;
    bool thanks = false;
    bool before = false;  // the operator calls it a QSO made before
    bool query = false;   // "?" or "AGN": say it again
    std::vector<std::string> calls;
    std::string number;
};

Pileup::Pileup(const PracticeSettings& settings, std::vector<std::string> calls, std::string ownCall,
               const SuperCheckCalls* file)
    : settings_(settings), random_(settings.seed), listed_(std::move(calls)), file_(file),
      ownCall_(std::move(ownCall)) {
    if (file_ != nullptr && file_->Count() == 0) file_ = nullptr;
    // A list typed in small letters still names the stations; what is no call stays out.
    for (std::string& call : listed_)
        for (char& c : call) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    std::erase_if(listed_, [&](const std::string& call) { return call == ownCall_ || !IsCallWord(call); });
    // The stations of the list come in an order of the seed's.
    for (std::size_t i = listed_.size(); i > 1; --i)
        std::swap(listed_[i - 1], listed_[static_cast<std::size_t>(random_.Between(0, static_cast<int>(i) - 1))]);
    used_.insert(ownCall_);
}

void Pileup::StartClock(Moment start, int secondOfDay) {
    clockStart_ = start;
    clockStartSecond_ = secondOfDay;
}

int Pileup::TourOf(Moment at) const {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(at - clockStart_).count();
    return static_cast<int>((clockStartSecond_ + seconds) / TourSeconds);
}

void Pileup::Hear(std::string_view text, Moment end, Moment heard, int wpm) {
    notBefore_ = heard;
    Message m;
    for (const std::string& word : Words(text)) {
        const std::string uncut = cuts_.Uncut(word);
        if (word == "CQ") m.cq = true;
        else if (word == "TU") m.thanks = true;
        else if (word == "B4") m.before = true;
        else if (word == "AGN" || word.find_first_not_of('?') == std::string::npos) m.query = true;
        else if (word == ownCall_) continue;
        else if (IsNumberWord(uncut)) m.number = uncut;
        else if (IsCallWord(word)) m.calls.push_back(word);
    }
    CountFailures(m);
    if (Caller* current = Current()) {
        AnswerCurrent(*current, m, end);
        if (Current() != nullptr) {
            CarelessCallOver(end);
            return;
        }
        if (!m.calls.empty() && !m.cq && !m.thanks) {
            CallersHearCalls(m, end);
            return;
        }
        if (m.cq || m.thanks) NewRound(end, wpm);
        return;
    }
    if (m.cq || m.thanks) {
        NewRound(end, wpm);
    } else if (m.before) {
        // The stations worked before take the hint and go.
        for (Caller& c : callers_)
            if (c.state == State::Calling && c.worked) c.state = State::Gone;
    } else if (!m.calls.empty()) {
        CallersHearCalls(m, end);
    } else if (m.query) {
        for (Caller& c : callers_)
            if (c.state == State::Calling && !OnAir(c, end)) Send(c, c.lastText, end);
    }
}

void Pileup::HearStart(std::string_view text, Moment start, int wpm) {
    const std::vector<std::string> words = Words(text);
    if (words.empty() || words.front() != "TU" || start == tailEndFrom_) return;
    tailEndFrom_ = start;
    const Moment thanksEnd = start + MorseDuration("TU", wpm);
    for (Caller& c : callers_) {
        if (c.state != State::Calling || !c.careless || OnAir(c, thanksEnd)) continue;
        SendAt(c, c.call, thanksEnd + Span(random_.Between(MinTailEndMs, MaxTailEndMs)));
        ++c.patience;  // the round it tail-ends in is one it called in, not one it waited through
    }
}

void Pileup::CountFailures(const Message& m) {
    // A round is lost for every caller that called when the operator answers another, or
    // nobody and calls again; after two a careful operator sends slower.
    const bool roundOver = m.cq || m.thanks || !m.calls.empty();
    if (!roundOver) return;
    for (Caller& c : callers_) {
        if (c.state != State::Calling || !c.calledLast) continue;
        if (std::find(m.calls.begin(), m.calls.end(), c.call) != m.calls.end()) continue;
        c.calledLast = false;
        if (++c.failures == FailuresBeforeSlowing && !c.careless)
            c.wpm = std::max(PracticeSettings::kMinCallerWpm, c.wpm - random_.Between(MinSlowDownWpm, MaxSlowDownWpm));
    }
}

void Pileup::AnswerCurrent(Caller& caller, const Message& m, Moment end) {
    StationQso& qso = qsos_[static_cast<std::size_t>(caller.qso)];
    CallMatch match = CallMatch::Exact;
    if (!m.calls.empty()) {
        match = CallMatch::None;
        for (const std::string& call : m.calls) match = std::min(match, MatchCall(call, caller.call));
    }
    // A CQ or a QSO called a duplicate in the middle, or another station called: the
    // QSO is over for it, unlogged.
    if (m.cq || m.before || match == CallMatch::None) {
        caller.state = State::Gone;
        caller.qso = -1;
        return;
    }
    if (match == CallMatch::Near) {
        if (!m.number.empty()) Copy(caller, m.number, qso);
        Send(caller, caller.call, end);  // its call once more, to have it put right
        return;
    }
    if (m.thanks) {
        if (!m.number.empty()) Copy(caller, m.number, qso);
        qso.logged = true;
        lastEnded_ = caller.qso;
        if (!qso.copied.empty()) caller.lastReceived = qso.copied;
        caller.state = State::Gone;
        caller.worked = true;
        caller.workedAt = end;
        caller.qso = -1;
        return;
    }
    if (!m.number.empty()) return TakeNumber(caller, m.number, end);
    // Asked again or called again: its number, plainly.
    Send(caller, caller.cuts.Apply(qso.sent), end);
}

// The operator's number reaches the station in the QSO: copied, it answers with its
// exchange; damaged, it asks for it again.
void Pileup::TakeNumber(Caller& caller, std::string_view number, Moment end) {
    StationQso& qso = qsos_[static_cast<std::size_t>(caller.qso)];
    if (!caller.fillAsked && random_.Chance(DamagedShare[static_cast<std::size_t>(settings_.difficulty)])) {
        caller.fillAsked = true;
        Send(caller, random_.Chance(0.5) ? "NR?" : "AGN", end);
        return;
    }
    Copy(caller, number, qso);
    Send(caller, Exchange(caller), end);
}

void Pileup::CallersHearCalls(const Message& m, Moment end) {
    Caller* exact = nullptr;
    std::vector<Caller*> near;
    for (Caller& c : callers_) {
        if (c.state != State::Calling) continue;
        CallMatch match = CallMatch::None;
        for (const std::string& call : m.calls) match = std::min(match, MatchCall(call, c.call));
        if (match == CallMatch::Exact && exact == nullptr) exact = &c;
        else if (match == CallMatch::Near) near.push_back(&c);
    }
    if (exact != nullptr) {
        // The others hear another was picked; the careful ones wait.
        StartQso(*exact);
        if (!m.number.empty()) TakeNumber(*exact, m.number, end);
        else Send(*exact, Exchange(*exact), end);
        CarelessCallOver(end);
        return;
    }
    // Nobody heard his call in full: those near it answer short, and wait for it put
    // right before they count it a QSO.
    for (Caller* c : near) Send(*c, NearReply(*c), end);
}

std::string Pileup::NearReply(const Caller& caller) {
    if (!random_.Chance(NearWithNumberShare)) return caller.call;
    return caller.call + " " + caller.cuts.Apply(RelayNumber(caller.lastReceived, caller.ownDigits));
}

void Pileup::CarelessCallOver(Moment end) {
    for (Caller& c : callers_)
        if (c.state == State::Calling && c.careless && !OnAir(c, end)) Send(c, c.call, end);
}

void Pileup::NewRound(Moment end, int wpm) {
    // A round unanswered costs patience; one still calling (a tail-ender) waits for it.
    for (Caller& c : callers_) {
        if (c.state != State::Calling || OnAir(c, end) || --c.patience > 0) continue;
        c.state = State::Gone;
        departed_.push_back(c.call);
    }
    Arrive(end, wpm);
    // They start one after another, in an order of the round's.
    std::vector<Caller*> calling;
    for (Caller& c : callers_)
        if (c.state == State::Calling && !OnAir(c, end)) calling.push_back(&c);
    for (std::size_t i = calling.size(); i > 1; --i)
        std::swap(calling[i - 1], calling[static_cast<std::size_t>(random_.Between(0, static_cast<int>(i) - 1))]);
    Moment at{};
    for (std::size_t i = 0; i < calling.size(); ++i) {
        at = i == 0 ? std::max(end + calling[i]->replyDelay, notBefore_)
                    : at + Span(random_.Between(MinStaggerMs, MaxStaggerMs));
        SendAt(*calling[i], calling[i]->lastText, at);
    }
}

void Pileup::Arrive(Moment now, int wpm) {
    // The pile-up is kept near its size: as many come as have left it, give or take one.
    const int size = static_cast<int>(std::lround(settings_.activity * (1.0 + settings_.difficulty / 4.0)));
    const int calling = static_cast<int>(
        std::count_if(callers_.begin(), callers_.end(), [](const Caller& c) { return c.state == State::Calling; }));
    for (int n = std::max(0, size + random_.Between(-1, 1)) - calling; n > 0; --n) {
        if (Caller* back = Returning(now)) {
            // A station worked before calls again: in a later tour a new QSO, in the same
            // tour a duplicate. It has made other QSOs meanwhile.
            back->state = State::Calling;
            back->patience = std::max(1, static_cast<int>(std::lround(random_.Rayleigh(MeanPatienceRounds))));
            back->lastReceived = TwoDigits(random_.Between(0, 99)) + TwoDigits(random_.Between(0, 99));
            back->wpm = CallerWpm(wpm);
            back->failures = 0;
            back->calledLast = false;
            back->fillAsked = false;
            continue;
        }
        callers_.push_back(MakeCaller(NewCall(), wpm));
    }
}

Pileup::Caller* Pileup::Returning(Moment now) {
    const int tour = TourOf(now);
    std::vector<Caller*> earlier, thisTour;
    for (Caller& c : callers_) {
        if (!c.worked || c.state != State::Gone) continue;
        if (TourOf(c.workedAt) < tour) earlier.push_back(&c);
        else if (now - c.workedAt >= DuplicateQuiet) thisTour.push_back(&c);
    }
    const auto pick = [&](const std::vector<Caller*>& from) {
        return from[static_cast<std::size_t>(random_.Between(0, static_cast<int>(from.size()) - 1))];
    };
    if (!earlier.empty() && random_.Chance(ReturnShare)) return pick(earlier);
    if (!thisTour.empty() && random_.Chance(DuplicateShare)) return pick(thisTour);
    return nullptr;
}

int Pileup::CallerWpm(int operatorWpm) {
    // Three draws averaged: a bell over the span, highest in its middle.
    const double bell = (random_.Unit() + random_.Unit() + random_.Unit()) / 3.0;
    const double wpm = operatorWpm - settings_.slowerWpm + bell * (settings_.slowerWpm + settings_.fasterWpm);
    return std::max(PracticeSettings::kMinCallerWpm, static_cast<int>(std::lround(wpm)));
}

Pileup::Caller Pileup::MakeCaller(std::string call, int wpm) {
    Caller c;
    c.call = std::move(call);
    c.ownDigits = TwoDigits(random_.Between(0, 99));
    c.lastReceived = TwoDigits(random_.Between(0, 99)) + TwoDigits(random_.Between(0, 99));
    c.wpm = CallerWpm(wpm);
    c.replyDelay = Span(random_.Between(MinReplyDelayMs, MaxReplyDelayMs));
    const int skill = random_.Between(1, 3);
    c.patience = std::max(1, static_cast<int>(std::lround(random_.Rayleigh(MeanPatienceRounds))));
    c.miscopy = MiscopyShare[static_cast<std::size_t>(settings_.difficulty)] / skill;
    c.pitchOffsetHz =
        std::clamp(static_cast<int>(std::lround(random_.Bell() * PitchSpreadHz)), -MaxPitchOffsetHz, MaxPitchOffsetHz);
    c.loudness = 0.3 + 0.7 * random_.Unit();
    c.state = State::Calling;
    c.lastText = random_.Chance(CallsTwiceShare) ? c.call + " " + c.call : c.call;
    if (random_.Chance(CutShare[static_cast<std::size_t>(skill - 1)])) {
        c.cuts.Cut('0', 'T');
        if (random_.Chance(CutNineShare)) c.cuts.Cut('9', 'N');
    }
    c.careless = random_.Chance(CarelessShare[static_cast<std::size_t>(settings_.difficulty)]);
    return c;
}

std::string Pileup::NewCall() {
    const bool anyList = !listed_.empty() || file_ != nullptr;
    if (anyList && !random_.Chance(UnlistedShare)) {
        while (nextListed_ < listed_.size()) {
            const std::string& call = listed_[nextListed_++];
            if (used_.insert(call).second) return call;
        }
        if (std::string call = FileCall(); !call.empty()) return call;
    }
    const std::set<std::string> listed(listed_.begin(), listed_.end());
    for (;;) {
        std::string call = GeneratedCall(random_);
        if (listed.count(call) != 0 || (file_ != nullptr && file_->Holds(call)) || !used_.insert(call).second) continue;
        if (anyList) unlisted_.insert(call);
        return call;
    }
}

// A call of the file not heard yet, drawn at random; none once a few draws find only
// calls taken or not to be sent.
std::string Pileup::FileCall() {
    constexpr int Draws = 20;
    for (int draw = 0; draw < Draws && file_ != nullptr; ++draw) {
        std::string call(
            file_->Call(static_cast<std::size_t>(random_.Between(0, static_cast<int>(file_->Count()) - 1))));
        if (IsCallWord(call) && used_.insert(call).second) return call;
    }
    return "";
}

void Pileup::StartQso(Caller& caller) {
    caller.state = State::InQso;
    caller.qso = static_cast<int>(qsos_.size());
    caller.fillAsked = false;
    qsos_.push_back({caller.call, RelayNumber(caller.lastReceived, caller.ownDigits), "", false, 0, ""});
}

std::string Pileup::Exchange(const Caller& caller) {
    const std::string number = caller.cuts.Apply(qsos_[static_cast<std::size_t>(caller.qso)].sent);
    std::string text = random_.Chance(NumberTwiceShare) ? number + " " + number : number;
    if (random_.Chance(FillerShare))
        text =
            std::string(Fillers[static_cast<std::size_t>(random_.Between(0, static_cast<int>(Fillers.size()) - 1))]) +
            " " + text;
    return text;
}

void Pileup::Copy(const Caller& caller, std::string_view number, StationQso& qso) {
    qso.reached = WidenNumber(number);
    qso.copied = qso.reached;
    if (caller.miscopy > 0 && random_.Chance(caller.miscopy)) {
        char& digit = qso.copied[static_cast<std::size_t>(random_.Between(0, static_cast<int>(qso.copied.size()) - 1))];
        digit = static_cast<char>('0' + (digit - '0' + random_.Between(1, 9)) % 10);
    }
}

void Pileup::Send(Caller& caller, std::string text, Moment after) {
    SendAt(caller, std::move(text), std::max(after + caller.replyDelay, notBefore_));
}

void Pileup::SendAt(Caller& caller, std::string text, Moment start) {
    Transmission t;
    t.caller = caller.call;
    t.heard = Faded(text);
    t.text = std::move(text);
    t.start = start;
    t.wpm = caller.wpm;
    t.pitchOffsetHz = caller.pitchOffsetHz;
    t.loudness = caller.loudness;
    t.inQso = caller.state == State::InQso;
    if (caller.state == State::Calling) {
        caller.lastText = t.text;
        caller.calledLast = true;
    }
    keyed_.push_back(t);
    onAir_.push_back(std::move(t));
}

bool Pileup::OnAir(const Caller& caller, Moment at) const {
    return std::any_of(onAir_.begin(), onAir_.end(),
                       [&](const Transmission& t) { return t.caller == caller.call && t.End() > at; });
}

std::string Pileup::Faded(std::string_view text) {
    const double lost = LostShare[static_cast<std::size_t>(settings_.difficulty)];
    std::string heard(text);
    for (char& c : heard)
        if (c != ' ' && lost > 0 && random_.Chance(lost)) c = '_';
    return heard;
}

// One caller at most is in QSO, because Hear lets CallersHearCalls start one only when this
// returns null.
Pileup::Caller* Pileup::Current() {
    for (Caller& c : callers_)
        if (c.state == State::InQso) return &c;
    return nullptr;
}

std::string Pileup::InQso() const {
    for (const Caller& c : callers_)
        if (c.state == State::InQso) return c.call;
    return "";
}

std::vector<std::string> Pileup::CallsOnTheAir() const {
    std::vector<std::string> calls;
    for (const Caller& c : callers_)
        if (c.state != State::Gone) calls.push_back(c.call);
    return calls;
}

void Pileup::OperatorLogged(int logIndex) {
    // A place of the log taken again (the last QSO was deleted) belongs to the newest.
    for (StationQso& q : qsos_)
        if (q.logIndex == logIndex) q.logIndex = 0;
    if (const Caller* current = Current()) {
        qsos_[static_cast<std::size_t>(current->qso)].logIndex = logIndex;
    } else if (lastEnded_ >= 0 && qsos_[static_cast<std::size_t>(lastEnded_)].logIndex == 0) {
        qsos_[static_cast<std::size_t>(lastEnded_)].logIndex = logIndex;
    }
}

std::vector<Transmission> Pileup::TakeEnded(Moment now) {
    std::vector<Transmission> ended;
    std::vector<Transmission> still;
    for (Transmission& t : onAir_) (t.End() <= now ? ended : still).push_back(std::move(t));
    onAir_ = std::move(still);
    std::stable_sort(ended.begin(), ended.end(),
                     [](const Transmission& a, const Transmission& b) { return a.End() < b.End(); });
    return ended;
}

Moment Pileup::NextDeadline() const {
    Moment next = WaitPlan::kNoDeadline;
    for (const Transmission& t : onAir_) next = std::min(next, t.End());
    return next;
}

}  // namespace talven
