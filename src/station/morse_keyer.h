// What the contest keys need of a keyer, whether cwdaemon or the radio's own.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "sys/moment.h"

namespace talven {

// What a keyer tells of the text handed to it, with the moment it learnt it: everything
// queued has gone out (cwdaemon's echo, the radio's keyer by the text's length at the
// speed), it was stopped, the operator broke in on the keyer's paddle, or the keyer
// stopped answering with text unsent.
struct KeyerReport {
    enum class Kind { Sent, Aborted, BrokenIn, Lost };
    Kind kind;
    Moment at;
    bool operator==(const KeyerReport&) const = default;
};

// The reports a keyer has made and not yet given out, oldest first.
class KeyerReports {
public:
    void Add(KeyerReport::Kind kind, Moment at) { reports_.push_back({kind, at}); }
    std::optional<KeyerReport> Take() {
        if (reports_.empty()) return std::nullopt;
        const KeyerReport next = reports_.front();
        reports_.pop_front();
        return next;
    }

private:
    std::deque<KeyerReport> reports_;
};

class MorseKeyer {
public:
    static constexpr int kMinSpeedWpm = 10;
    static constexpr int kMaxSpeedWpm = 50;
    static constexpr int kSpeedStepWpm = 2;
    // Where a keyer starts when the settings name no speed.
    static constexpr int kStartSpeedWpm = 28;

    virtual ~MorseKeyer() = default;

    // Queues text behind whatever is being sent; false when it cannot go out.
    virtual bool Send(std::string_view text, Moment now) = 0;
    // Stops sending at once and forgets what was queued.
    virtual void Abort(Moment now) = 0;
    // One step faster (steps > 0) or slower; false when already at the limit or unsent.
    virtual bool ChangeSpeed(int steps, Moment now) = 0;

    virtual int SpeedWpm() const = 0;
    virtual bool Sending() const = 0;
    virtual std::string_view TextBeingSent() const = 0;
    virtual bool Answering() const = 0;
    // Not answering because what came back was nothing a keyer sends: a wrong port, an
    // echo service, a broken bridge.
    virtual bool Garbled() const { return false; }
    // The oldest report not yet taken.
    virtual std::optional<KeyerReport> TakeReport() = 0;
    // How much of TextBeingSent has gone out, where the keyer tells it as it goes.
    virtual std::size_t SentCount() const { return 0; }
    // Takes the last character handed over back before it goes out; false where the
    // keyer cannot.
    virtual bool TakeBack() { return false; }
    // A keyer with a buffer of its own takes typed signs before the last has gone out
    // (and TakeBack takes them back from there); others get the next one when free.
    virtual bool TypesAhead() const { return false; }
    // A typed sign, joined to what is being sent without a word space.
    virtual bool SendTyped(char sign, Moment now) { return Send(std::string_view(&sign, 1), now); }
    // The keyer's name where it tells one ("WK2.3"), shown beside the speed.
    virtual std::string Name() const { return ""; }
    // What the station line says while not answering.
    virtual std::string Trouble() const { return Garbled() ? "keyer answers garbled" : "keyer not answering"; }
};

// The speed a change of steps leads to, held within the keyer's range.
int SteppedSpeedWpm(int speedWpm, int steps);

}  // namespace talven
