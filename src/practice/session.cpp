// The practice on the logger's clock.
#include "practice/session.h"

#include <algorithm>

#include "sys/wait_plan.h"

namespace talven {

void PracticeSession::Begin(const std::string& ownCall, std::vector<std::string> listed, const CutNumbers& cuts,
                            long long nowMs, int secondOfDay) {
    pileup_.emplace(settings_, std::move(listed), ownCall);
    pileup_->SetCutNumbers(cuts);
    pileup_->StartClock(nowMs, secondOfDay);
    startMs_ = nowMs;
    startMinuteOfDay_ = secondOfDay / 60;
}

void PracticeSession::OperatorSent(std::string_view text, long long endMs, long long heardMs, int wpm) {
    if (!pileup_) return;
    pileup_->Hear(text, endMs, heardMs, wpm);
    newRound_ = true;
    MixKeyed();
}

void PracticeSession::MixKeyed() {
    if (!mixer_) return;
    for (const Transmission& t : pileup_->TakeKeyed())
        mixer_->AddCaller(t.caller, t.text, t.startMs - startMs_, t.wpm, t.pitchOffsetHz, t.loudness);
}

void PracticeSession::StartSound(const MixerSettings& settings) { mixer_.emplace(settings); }

void PracticeSession::OperatorKeying(std::string_view text, long long startMs, int wpm) {
    if (!pileup_) return;
    pileup_->HearStart(text, startMs, wpm);
    if (!mixer_) return;
    mixer_->AddSidetone(text, startMs - startMs_, wpm);
    MixKeyed();
}

void PracticeSession::OperatorStopped(long long nowMs) {
    if (mixer_ && pileup_) mixer_->StopSidetone(nowMs - startMs_);
}

void PracticeSession::Serve(long long nowMs) {
    if (!pileup_) return;
    for (Transmission& t : pileup_->TakeEnded(nowMs)) {
        if (newRound_) heard_.clear();
        newRound_ = false;
        if (!heard_.empty()) heard_ += "  ";
        heard_ += t.heard;
        aired_.push_back(std::move(t));
    }
    // The newest stays in sight.
    if (heard_.size() > kHeardWidth) heard_.erase(0, heard_.size() - kHeardWidth);
}

long long PracticeSession::NextDeadlineMs() const {
    return pileup_ ? pileup_->NextDeadlineMs() : WaitPlan::kNoDeadline;
}

void PracticeSession::OperatorLogged(int logIndex) {
    if (pileup_) pileup_->OperatorLogged(logIndex);
}

long long PracticeSession::EndMs() const {
    if (settings_.minutes <= 0) return WaitPlan::kNoDeadline;
    return startMs_ + static_cast<long long>(settings_.minutes) * 60'000;
}

int PracticeSession::ElapsedSeconds(long long nowMs) const {
    if (!Begun()) return 0;
    return static_cast<int>(std::max(0LL, nowMs - startMs_) / 1000);
}

}  // namespace talven
