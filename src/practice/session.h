// A practice as the logger runs it: its settings, its start on the console's clock, the
// pile-up once the own call is known, and the line of what the stations were heard to send.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "practice/cw_mixer.h"
#include "practice/pileup.h"

namespace talven {

class PracticeSession {
public:
    static constexpr std::size_t kHeardWidth = 79;

    explicit PracticeSession(const PracticeSettings& settings) : settings_(settings) {}

    // The practice starts once the start-up dialogue has the own call: listed are the
    // station list's calls; secondOfDay is the time of day at nowMs.
    void Begin(const std::string& ownCall, std::vector<std::string> listed, const CutNumbers& cuts, long long nowMs,
               int secondOfDay);
    bool Begun() const { return pileup_.has_value(); }

    // The operator's message has gone out in full, keyed by endMs and taken as whole at
    // heardMs.
    void OperatorSent(std::string_view text, long long endMs, long long heardMs, int wpm);
    // The band is heard as sound, from the practice's start: the mixer takes every
    // transmission and the operator's sending.
    void StartSound(const MixerSettings& settings);
    CwMixer* Sound() { return mixer_ ? &*mixer_ : nullptr; }
    // The console's moment of the mixer's first sample.
    long long StartMs() const { return startMs_; }
    // The operator keys text from startMs (text queued behind keeps the start), or stops.
    void OperatorKeying(std::string_view text, long long startMs, int wpm);
    void OperatorStopped(long long nowMs);
    // Takes the transmissions ended by nowMs onto the heard line.
    void Serve(long long nowMs);
    long long NextDeadlineMs() const;

    // The operator logged the QSO at this place of the log.
    void OperatorLogged(int logIndex);
    // The end that --minutes sets; WaitPlan's no-deadline without one.
    long long EndMs() const;
    bool Over(long long nowMs) const { return Begun() && nowMs >= EndMs(); }
    int ElapsedSeconds(long long nowMs) const;

    const PracticeSettings& Settings() const { return settings_; }
    int StartMinuteOfDay() const { return startMinuteOfDay_; }
    const std::string& HeardLine() const { return heard_; }
    // Every transmission of the stations that has ended, oldest first.
    const std::vector<Transmission>& Aired() const { return aired_; }
    const Pileup* pileup() const { return pileup_ ? &*pileup_ : nullptr; }

private:
    // What the stations keyed goes to the band's sound.
    void MixKeyed();

    PracticeSettings settings_;
    std::optional<Pileup> pileup_;
    long long startMs_ = 0;
    int startMinuteOfDay_ = 0;
    std::string heard_;
    bool newRound_ = false;  // the next answer starts the heard line afresh
    std::vector<Transmission> aired_;
    std::optional<CwMixer> mixer_;
};

}  // namespace talven
