// The practice on the logger's clock.
#include "practice/session.h"

#include <algorithm>

#include "sys/wait_plan.h"

namespace talven {

void PracticeSession::Begin(const std::string& ownCall, std::vector<std::string> listed, const CutNumbers& cuts,
                            Moment now, int minuteOfDay) {
    pileup_.emplace(settings_, std::move(listed), ownCall);
    pileup_->SetCutNumbers(cuts);
    start_ = now;
    startMinuteOfDay_ = minuteOfDay;
}

void PracticeSession::OperatorSent(std::string_view text, Moment end, int wpm) {
    if (!pileup_) return;
    pileup_->Hear(text, end, wpm);
    newRound_ = true;
    if (!mixer_) return;
    for (const Transmission& t : pileup_->TakeKeyed())
        mixer_->AddCaller(t.caller, t.text, t.start, t.wpm, t.pitchOffsetHz, t.loudness);
}

void PracticeSession::StartSound(const MixerSettings& settings) {
    MixerSettings fromStart = settings;
    fromStart.origin = start_;
    mixer_.emplace(fromStart);
}

void PracticeSession::OperatorKeying(std::string_view text, Moment start, int wpm) {
    if (mixer_ && pileup_) mixer_->AddSidetone(text, start, wpm);
}

void PracticeSession::OperatorStopped(Moment now) {
    if (mixer_ && pileup_) mixer_->StopSidetone(now);
}

void PracticeSession::Serve(Moment now) {
    if (!pileup_) return;
    for (Transmission& t : pileup_->TakeEnded(now)) {
        if (newRound_) heard_.clear();
        newRound_ = false;
        if (!heard_.empty()) heard_ += "  ";
        heard_ += t.heard;
        aired_.push_back(std::move(t));
    }
    // The newest stays in sight.
    if (heard_.size() > kHeardWidth) heard_.erase(0, heard_.size() - kHeardWidth);
}

Moment PracticeSession::NextDeadline() const { return pileup_ ? pileup_->NextDeadline() : WaitPlan::kNoDeadline; }

void PracticeSession::OperatorLogged(int logIndex) {
    if (pileup_) pileup_->OperatorLogged(logIndex);
}

Moment PracticeSession::End() const {
    if (settings_.minutes <= 0) return WaitPlan::kNoDeadline;
    return start_ + std::chrono::minutes(settings_.minutes);
}

int PracticeSession::ElapsedSeconds(Moment now) const {
    if (!Begun()) return 0;
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(std::max(Span(0), now - start_)).count());
}

}  // namespace talven
