// The keyer of a practice: what the contest keys send goes on the simulated band, keyed
// for its length at the speed on the console's clock, and never to a real keyer.
#pragma once

#include <string>

#include "practice/session.h"
#include "station/morse_keyer.h"
#include "station/radio.h"
#include "sys/wait_plan.h"

namespace talven {

class PracticeKeyer final : public MorseKeyer, public Polled {
public:
    PracticeKeyer(PracticeSession& session, int speedWpm);

    // Only timers: the end of the operator's sending and of the stations' answers.
    int Fd() const override { return -1; }
    Interest Wants() const override { return Interest::None; }
    void OnReady(const WatchedFd&, long long) override {}
    void OnTimer(long long nowMs) override;
    long long NextDeadlineMs() const override;

    bool Send(std::string_view text, long long nowMs) override;
    void Abort(long long nowMs) override;
    bool ChangeSpeed(int steps, long long nowMs) override;
    int SpeedWpm() const override { return speedWpm_; }
    bool Sending() const override { return keying_; }
    std::string_view TextBeingSent() const override { return text_; }
    bool Answering() const override { return true; }
    std::optional<KeyerReport> TakeReport() override { return reports_.Take(); }

private:
    PracticeSession& session_;
    int speedWpm_;
    std::string text_;   // being keyed
    std::string heard_;  // the message the stations will hear, typed CW gathered into one
    bool keying_ = false;
    long long startMs_ = 0;
    long long endMs_ = 0;
    long long heardAtMs_ = 0;  // when the silence after heard_ makes it a whole message
    KeyerReports reports_;
};

}  // namespace talven
