// A practice as the logger runs it: its settings, its start on the console's clock, the
// pile-up once the own call is known, and the line of what the stations were heard to send.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "practice/cw_mixer.h"
#include "practice/figures.h"
#include "practice/heard_layout.h"
#include "practice/pileup.h"

namespace talven {

// A message of the operator's: when its first sign went out, and its text once the
// stations heard it whole (empty while on its way, or when it was cut off).
struct OperatorMessage {
    Moment start{};
    std::string text;
};

class PracticeSession {
public:
    explicit PracticeSession(const PracticeSettings& settings) : settings_(settings) {}

    // The practice starts once the start-up dialogue has the own call: listed are the
    // station list's calls; minuteOfDay and secondOfMinute the time of day it starts at;
    // file the super check partial file (or none), which outlives the practice.
    void Begin(const std::string& ownCall, std::vector<std::string> listed, const CutNumbers& cuts, Moment now,
               int minuteOfDay, int secondOfMinute, const SuperCheckCalls* file = nullptr);
    bool Begun() const { return pileup_.has_value(); }

    // The operator's message has gone out in full, keyed by end and taken as whole at
    // heard.
    void OperatorSent(std::string_view text, Moment end, Moment heard, int wpm);
    // The band is heard as sound, from the practice's start (the mixer's first sample):
    // the mixer takes every transmission and the operator's sending.
    void StartSound(const MixerSettings& settings);
    CwMixer* Sound() { return mixer_ ? &*mixer_ : nullptr; }
    // The practice's start, and the moment of the sound's first sample.
    Moment Start() const { return start_; }
    // The operator keys text from start (text queued behind keeps the start), or stops.
    void OperatorKeying(std::string_view text, Moment start, int wpm);
    void OperatorStopped(Moment now);
    // Row 24 as it stands at now, and the transmissions ended by then.
    void Serve(Moment now);
    Moment NextDeadline() const;

    // The operator logged the QSO at this place of the log, as he copied it.
    void OperatorLogged(int logIndex, const std::string& call, const std::string& received, Moment now);
    // The operator pressed a key: the first after a caller's transmission ended shows how
    // soon he reacted.
    void OperatorKey(Moment now);
    // What the practice kept of the operator's doing, up to now.
    OperatorRecord Record(Moment now) const;
    // The end that --minutes sets; WaitPlan's no-deadline without one.
    Moment End() const;
    // The time is up: no CQ starts any more.
    bool Over(Moment now) const { return Begun() && now >= End(); }
    // The time is up and the practice may close: the operator's last message has reached
    // the stations and no QSO is left half made, or the time for finishing one has gone.
    bool Finished(Moment now) const;
    // When Finished may next turn true by the clock alone.
    Moment NextCloseCheck(Moment now) const;
    // A QSO in progress at the end has this long to be finished.
    static constexpr Span kFinishing = 30s;
    int ElapsedSeconds(Moment now) const;

    const PracticeSettings& Settings() const { return settings_; }
    int StartMinuteOfDay() const { return startMinuteOfDay_; }
    // Row 24 as it stands.
    const HeardLayout& Heard() const { return heard_; }
    // Every transmission of the stations that has ended, oldest first.
    const std::vector<Transmission>& Aired() const { return aired_; }
    // Every message the operator began, oldest first.
    const std::vector<OperatorMessage>& Messages() const { return messages_; }
    const Pileup* pileup() const { return pileup_ ? &*pileup_ : nullptr; }

private:
    // The transmissions the pile-up has made since the last look, onto row 24 and into
    // the sound.
    void TakeKeyed();

    PracticeSettings settings_;
    std::optional<Pileup> pileup_;
    Moment start_{};
    int startMinuteOfDay_ = 0;
    HeardLayout heard_;
    int round_ = 0;                // the operator's messages heard so far
    bool operatorKeying_ = false;  // a message of the operator's is on its way to the stations
    std::vector<Transmission> aired_;
    std::vector<OperatorMessage> messages_;
    OperatorRecord record_;
    Moment lastKey_ = Moment::min();
    Moment lastEnd_ = Moment::min();  // of the transmission that ended last
    std::optional<CwMixer> mixer_;
};

}  // namespace talven
