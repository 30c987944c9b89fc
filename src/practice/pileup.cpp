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
constexpr double ReturnShare = 0.05;
constexpr double CallsTwiceShare = 0.1;
constexpr double MeanPatienceRounds = 4.0;
constexpr int MinCallerWpm = 5;
constexpr int MinReplyDelayMs = 100, MaxReplyDelayMs = 600;
constexpr int MaxPitchOffsetHz = 300;
constexpr double PitchSpreadHz = 120;
// By difficulty: the share of characters lost on the way, and how often a caller of the
// least skill miscopies a number.
constexpr std::array<double, 4> LostShare = {0.0, 0.02, 0.05, 0.10};
constexpr std::array<double, 4> MiscopyShare = {0.0, 0.04, 0.08, 0.15};

bool IsNumberWord(std::string_view word) {
    return !word.empty() && word.size() <= 4 &&
           std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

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

std::string RelayNumber(std::string_view lastReceived, std::string_view ownDigits) {
    const std::string widened = WidenNumber(lastReceived);
    return widened.substr(std::min<std::size_t>(2, widened.size()), 2) + std::string(ownDigits);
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

void Pileup::Hear(std::string_view text, Moment end, int wpm) {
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
    if (Caller* current = Current()) {
        AnswerCurrent(*current, m, end);
        if (Current() != nullptr) return;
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
            if (c.state == State::Calling) Send(c, c.lastText, end);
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
    if (!m.number.empty()) Copy(caller, m.number, qso);
    if (match == CallMatch::Near) {
        Send(caller, caller.call, end);  // its call once more, to have it put right
        return;
    }
    if (m.thanks) {
        qso.logged = true;
        lastEnded_ = caller.qso;
        if (!qso.copied.empty()) caller.lastReceived = qso.copied;
        caller.state = State::Gone;
        caller.worked = true;
        caller.qso = -1;
        return;
    }
    // Asked again, called again or given the number: its number.
    Send(caller, qso.sent, end);
}

void Pileup::CallersHearCalls(const Message& m, Moment end) {
    Caller* exact = nullptr;
    for (Caller& c : callers_) {
        if (c.state != State::Calling) continue;
        CallMatch match = CallMatch::None;
        for (const std::string& call : m.calls) match = std::min(match, MatchCall(call, c.call));
        if (match == CallMatch::Exact && exact == nullptr) exact = &c;
        else if (match == CallMatch::Near) Send(c, c.call, end);
    }
    if (exact == nullptr) return;
    StartQso(*exact);
    if (!m.number.empty()) Copy(*exact, m.number, qsos_.back());
    Send(*exact, qsos_.back().sent, end);
}

void Pileup::NewRound(Moment end, int wpm) {
    for (Caller& c : callers_) {
        if (c.state != State::Calling || --c.patience > 0) continue;
        c.state = State::Gone;
        departed_.push_back(c.call);
    }
    Arrive(wpm);
    for (Caller& c : callers_)
        if (c.state == State::Calling) Send(c, c.lastText, end);
}

void Pileup::Arrive(int wpm) {
    const double mean = settings_.activity / 2.0 * (1.0 + settings_.difficulty / 4.0);
    for (int n = random_.Poisson(mean); n > 0; --n) {
        std::vector<std::size_t> worked;
        for (std::size_t i = 0; i < callers_.size(); ++i)
            if (callers_[i].worked && callers_[i].state == State::Gone) worked.push_back(i);
        if (!worked.empty() && random_.Chance(ReturnShare)) {
            // A station worked before calls again: in a later tour a new QSO, in the same
            // tour a duplicate. It has made other QSOs meanwhile.
            Caller& back =
                callers_[worked[static_cast<std::size_t>(random_.Between(0, static_cast<int>(worked.size()) - 1))]];
            back.state = State::Calling;
            back.patience = std::max(1, static_cast<int>(std::lround(random_.Rayleigh(MeanPatienceRounds))));
            back.lastReceived = TwoDigits(random_.Between(0, 99)) + TwoDigits(random_.Between(0, 99));
            continue;
        }
        callers_.push_back(MakeCaller(NewCall(), wpm));
    }
}

Pileup::Caller Pileup::MakeCaller(std::string call, int wpm) {
    Caller c;
    c.call = std::move(call);
    c.ownDigits = TwoDigits(random_.Between(0, 99));
    c.lastReceived = TwoDigits(random_.Between(0, 99)) + TwoDigits(random_.Between(0, 99));
    c.wpm = std::max(MinCallerWpm, static_cast<int>(std::lround(wpm * (0.5 + 0.5 * random_.Unit()))));
    c.replyDelay = Span(random_.Between(MinReplyDelayMs, MaxReplyDelayMs));
    const int skill = random_.Between(1, 3);
    c.patience = std::max(1, static_cast<int>(std::lround(random_.Rayleigh(MeanPatienceRounds))));
    c.miscopy = MiscopyShare[static_cast<std::size_t>(settings_.difficulty)] / skill;
    c.pitchOffsetHz =
        std::clamp(static_cast<int>(std::lround(random_.Bell() * PitchSpreadHz)), -MaxPitchOffsetHz, MaxPitchOffsetHz);
    c.loudness = 0.3 + 0.7 * random_.Unit();
    c.state = State::Calling;
    c.lastText = random_.Chance(CallsTwiceShare) ? c.call + " " + c.call : c.call;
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
    qsos_.push_back({caller.call, RelayNumber(caller.lastReceived, caller.ownDigits), "", false, 0, ""});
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
    Transmission t;
    t.caller = caller.call;
    t.heard = Faded(text);
    t.text = std::move(text);
    t.start = after + caller.replyDelay;
    t.wpm = caller.wpm;
    t.pitchOffsetHz = caller.pitchOffsetHz;
    t.loudness = caller.loudness;
    t.inQso = caller.state == State::InQso;
    if (caller.state == State::Calling) caller.lastText = t.text;
    keyed_.push_back(t);
    onAir_.push_back(std::move(t));
}

std::string Pileup::Faded(std::string_view text) {
    const double lost = LostShare[static_cast<std::size_t>(settings_.difficulty)];
    std::string heard(text);
    for (char& c : heard)
        if (c != ' ' && lost > 0 && random_.Chance(lost)) c = '_';
    return heard;
}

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
