// The practice on the logger's clock.
#include "practice/session.h"

#include <algorithm>

#include "sys/wait_plan.h"

namespace talven {

void PracticeSession::Begin(const std::string& ownCall, std::vector<std::string> listed, const CutNumbers& cuts,
                            long long nowMs, int minuteOfDay, int secondOfMinute) {
    pileup_.emplace(settings_, std::move(listed), ownCall);
    pileup_->SetCutNumbers(cuts);
    pileup_->StartClock(nowMs, minuteOfDay * 60 + secondOfMinute);
    startMs_ = nowMs;
    startMinuteOfDay_ = minuteOfDay;
    record_.startOffsetMs = secondOfMinute * 1000LL;
}

void PracticeSession::OperatorSent(std::string_view text, long long endMs, long long heardMs, int wpm) {
    if (operatorKeying_ && !messages_.empty()) messages_.back().text = text;
    if (AsksForRepeat(text)) record_.repeatsAtMs.push_back(heardMs - startMs_);
    operatorKeying_ = false;
    if (!pileup_) return;
    pileup_->Hear(text, endMs, heardMs, wpm);
    ++round_;
    TakeKeyed();
    heard_.InQso(pileup_->InQso(), round_);
}

void PracticeSession::TakeKeyed() {
    const std::vector<Transmission> keyed = pileup_->TakeKeyed();
    if (keyed.empty()) return;
    const std::vector<std::string> onTheAir = pileup_->CallsOnTheAir();
    for (const Transmission& t : keyed) {
        heard_.Add(t, round_, onTheAir);
        if (mixer_) mixer_->AddCaller(t.caller, t.text, t.startMs - startMs_, t.wpm, t.pitchOffsetHz, t.loudness);
    }
}

void PracticeSession::StartSound(const MixerSettings& settings) { mixer_.emplace(settings); }

void PracticeSession::OperatorKeying(std::string_view text, long long startMs, int wpm) {
    // Text queued behind a message, or typed within its word space, belongs to it.
    if (!operatorKeying_) messages_.push_back({startMs, ""});
    operatorKeying_ = true;
    if (!pileup_) return;
    // A careless caller may start on the thanks before its end.
    pileup_->HearStart(text, startMs, wpm);
    if (mixer_) mixer_->AddSidetone(text, startMs - startMs_, wpm);
    TakeKeyed();
}

void PracticeSession::OperatorStopped(long long nowMs) {
    operatorKeying_ = false;
    if (mixer_ && pileup_) mixer_->StopSidetone(nowMs - startMs_);
}

void PracticeSession::Serve(long long nowMs) {
    if (!pileup_) return;
    TakeKeyed();
    for (Transmission& t : pileup_->TakeEnded(nowMs)) {
        lastEndMs_ = std::max(lastEndMs_, t.EndMs());
        aired_.push_back(std::move(t));
    }
    heard_.Update(nowMs);
}

long long PracticeSession::NextDeadlineMs() const {
    if (!pileup_) return WaitPlan::kNoDeadline;
    // Without text the row is not drawn, and its characters wake nobody.
    if (!settings_.text) return pileup_->NextDeadlineMs();
    return std::min(pileup_->NextDeadlineMs(), heard_.NextChangeMs());
}

void PracticeSession::OperatorLogged(int logIndex, const std::string& call, const std::string& received,
                                     long long nowMs) {
    if (!pileup_) return;
    pileup_->OperatorLogged(logIndex);
    std::vector<FirstCopy>& copies = record_.firstCopies;
    if (static_cast<int>(copies.size()) < logIndex) copies.resize(static_cast<std::size_t>(logIndex));
    // A place taken again (the last QSO deleted) holds the new QSO's copy.
    copies[static_cast<std::size_t>(logIndex) - 1] = {call, received, nowMs - startMs_};
}

void PracticeSession::OperatorKey(long long nowMs) {
    if (!pileup_) return;
    if (lastEndMs_ > lastKeyMs_ && lastEndMs_ <= nowMs)
        record_.reactions.push_back({nowMs - startMs_, nowMs - lastEndMs_});
    lastKeyMs_ = nowMs;
}

OperatorRecord PracticeSession::Record(long long nowMs) const {
    OperatorRecord record = record_;
    record.elapsedMs = Begun() ? std::max(0LL, nowMs - startMs_) : 0;
    return record;
}

long long PracticeSession::EndMs() const {
    if (settings_.minutes <= 0) return WaitPlan::kNoDeadline;
    return startMs_ + static_cast<long long>(settings_.minutes) * 60'000;
}

bool PracticeSession::Finished(long long nowMs) const {
    if (!Over(nowMs) || operatorKeying_) return false;
    return pileup_->InQso().empty() || nowMs >= EndMs() + kFinishingMs;
}

long long PracticeSession::NextCloseCheckMs(long long nowMs) const {
    return Over(nowMs) ? EndMs() + kFinishingMs : EndMs();
}

int PracticeSession::ElapsedSeconds(long long nowMs) const {
    if (!Begun()) return 0;
    return static_cast<int>(std::max(0LL, nowMs - startMs_) / 1000);
}

}  // namespace talven
