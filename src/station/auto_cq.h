// CQ repeated by itself: the CQ message, a pause that runs from the keyer's report of its
// end, the CQ again, until the operator stops it. Times are handed in.
#pragma once

#include "sys/moment.h"

namespace talven {

class AutoCq {
public:
    static constexpr int kMinPauseMs = 500;
    static constexpr int kMaxPauseMs = 30000;
    static constexpr int kPauseStepMs = 500;
    static constexpr int kDefaultPauseMs = 2000;
    static constexpr Moment kNever = Moment::max();

    explicit AutoCq(int pauseMs = kDefaultPauseMs) : pauseMs_(pauseMs) {}

    // The first CQ is due at once.
    void Start(Moment now);
    void Stop() { state_ = State::Off; }
    bool Running() const { return state_ != State::Off; }

    // A CQ should be handed to the keyer now.
    bool CqDue(Moment now) const { return state_ == State::Waiting && now >= due_; }
    // The CQ went to the keyer; the pause waits for its end.
    void CqSent() { state_ = State::Sending; }
    // The keyer reports the CQ sent at that moment: the pause runs from there.
    void SendingEnded(Moment at);

    // When the next CQ is due; kNever while one is being sent or none runs.
    Moment NextDeadline() const { return state_ == State::Waiting ? due_ : kNever; }
    // The whole seconds to the next CQ, rounded up, during the pause; -1 otherwise.
    int SecondsToNextCq(Moment now) const;
    // The next moment the seconds shown change or the CQ is due; kNever when neither comes.
    Moment NextChange(Moment now) const;

    // Longer (steps > 0) or shorter by half a second a step, within 0.5 to 30 s; a pause
    // running is held to the new length. False at the limit.
    bool ChangePause(int steps);
    int PauseMs() const { return pauseMs_; }

private:
    enum class State { Off, Waiting, Sending };

    State state_ = State::Off;
    bool pausing_ = false;  // waiting after a CQ, not for the first
    int pauseMs_;
    Moment ended_{};  // the last CQ's end, as the keyer reported it
    Moment due_{};
};

}  // namespace talven
