// The practice on the logger's clock.
#include "practice/session.h"

#include <algorithm>

#include "sys/wait_plan.h"

namespace talven {

// Runs a practice by passing the operator's sending, keys and log entries to the pile-up and
// gathering what comes back. Begin comes first: it makes pileup_ and sets start_, from which the
// moments in record_ are measured. OperatorKeying takes each piece of text as it is keyed,
// OperatorSent the whole message after its silence. What the pile-up makes in answer goes through
// TakeKeyed to row 24 and the mixer, and Serve moves it to aired_ once it has ended.
void PracticeSession::Begin(const std::string& ownCall, std::vector<std::string> listed, const CutNumbers& cuts,
                            Moment now, int minuteOfDay, int secondOfMinute, const SuperCheckCalls* file) {
    pileup_.emplace(settings_, std::move(listed), ownCall, file);
    pileup_->SetCutNumbers(cuts);
    pileup_->StartClock(now, minuteOfDay * 60 + secondOfMinute);
    start_ = now;
    startMinuteOfDay_ = minuteOfDay;
    record_.startOffset = std::chrono::seconds(secondOfMinute);
}

void PracticeSession::OperatorSent(std::string_view text, Moment end, Moment heard, int wpm) {
    if (operatorKeying_ && !messages_.empty()) messages_.back().text = text;
    if (AsksForRepeat(text)) record_.repeats.push_back(heard - start_);
    operatorKeying_ = false;
    if (!pileup_) return;
    pileup_->Hear(text, end, heard, wpm);
    // Raised before TakeKeyed, so that the answers to this message go onto row 24 under the new
    // round.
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
        if (mixer_) mixer_->AddCaller(t.caller, t.text, t.start, t.wpm, t.pitchOffsetHz, t.loudness);
    }
}

void PracticeSession::StartSound(const MixerSettings& settings) {
    MixerSettings fromStart = settings;
    fromStart.origin = start_;
    mixer_.emplace(fromStart);
}

void PracticeSession::OperatorKeying(std::string_view text, Moment start, int wpm) {
    // Text queued behind a message, or typed within its word space, belongs to it.
    if (!operatorKeying_) messages_.push_back({start, ""});
    // Stays set through the silence after the text until OperatorSent or OperatorStopped, so
    // letters typed one at a time make one entry in messages_.
    operatorKeying_ = true;
    if (!pileup_) return;
    // A careless caller may start on the thanks before its end.
    pileup_->HearStart(text, start, wpm);
    if (mixer_) mixer_->AddSidetone(text, start, wpm);
    TakeKeyed();
}

void PracticeSession::OperatorStopped(Moment now) {
    operatorKeying_ = false;
    if (mixer_ && pileup_) mixer_->StopSidetone(now);
}

void PracticeSession::Serve(Moment now) {
    if (!pileup_) return;
    TakeKeyed();
    for (Transmission& t : pileup_->TakeEnded(now)) {
        // The latest end is kept whatever order the transmissions come in, and is read before the
        // move below takes t. OperatorKey measures from it.
        lastEnd_ = std::max(lastEnd_, t.End());
        aired_.push_back(std::move(t));
    }
    heard_.Update(now);
}

Moment PracticeSession::NextDeadline() const {
    if (!pileup_) return WaitPlan::kNoDeadline;
    // Without text the row is not drawn, and its characters wake nobody.
    if (!settings_.text) return pileup_->NextDeadline();
    return std::min(pileup_->NextDeadline(), heard_.NextChange());
}

void PracticeSession::OperatorLogged(int logIndex, const std::string& call, const std::string& received, Moment now) {
    if (!pileup_) return;
    pileup_->OperatorLogged(logIndex);
    std::vector<FirstCopy>& copies = record_.firstCopies;
    // Places count from 1. With one copy held, a QSO logged at place 3 grows the list to three and
    // leaves place 2 blank.
    if (static_cast<int>(copies.size()) < logIndex) copies.resize(static_cast<std::size_t>(logIndex));
    // A place taken again (the last QSO deleted) holds the new QSO's copy.
    copies[static_cast<std::size_t>(logIndex) - 1] = {call, received, now - start_};
}

void PracticeSession::OperatorKey(Moment now) {
    if (!pileup_) return;
    // Only the first key after an end counts: an end at 10.0 s and a key at 11.2 s give 1.2 s, and
    // a key at 12 s finds lastKey_ already past the end. Before any transmission has ended both
    // moments are Moment::min(), so nothing is recorded.
    if (lastEnd_ > lastKey_ && lastEnd_ <= now) record_.reactions.push_back({now - start_, now - lastEnd_});
    lastKey_ = now;
}

OperatorRecord PracticeSession::Record(Moment now) const {
    OperatorRecord record = record_;
    record.elapsed = Begun() ? std::max(Span(0), now - start_) : Span(0);
    return record;
}

Moment PracticeSession::End() const {
    if (settings_.minutes <= 0) return WaitPlan::kNoDeadline;
    return start_ + std::chrono::minutes(settings_.minutes);
}

bool PracticeSession::Finished(Moment now) const {
    // Over is false until Begin, so pileup_ holds a value below. A message still on its way keeps
    // the practice open even past the finishing time.
    if (!Over(now) || operatorKeying_) return false;
    // With 20 minutes set, a QSO in progress at 20:00 holds the close until it is done, or until
    // 20:30.
    return pileup_->InQso().empty() || now >= End() + kFinishing;
}

Moment PracticeSession::NextCloseCheck(Moment now) const { return Over(now) ? End() + kFinishing : End(); }

int PracticeSession::ElapsedSeconds(Moment now) const {
    if (!Begun()) return 0;
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(std::max(Span(0), now - start_)).count());
}

}  // namespace talven
