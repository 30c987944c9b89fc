// A console without a terminal, for tests: the same screen model, a scripted keyboard with
// idle steps, a virtual clock that only Pause and the waits move, and peers on the far side
// of the watched descriptors that live on that clock.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/keys.h"

namespace talven {

// Thrown by the first key read after the script is used up: the run unwinds to the test.
struct ScriptEnd {};

// Something on the far side of a watched descriptor that lives in virtual time, as a fake
// radio or keyer on a socket pair does. Before each look at the descriptors it takes what
// was sent to it and sends what is due; the wait moves the clock to its next deadline.
class VirtualPeer {
public:
    virtual ~VirtualPeer() = default;
    // now: the moment on the console's monotonic clock.
    virtual void Serve(Moment now) = 0;
    // When it next sends something unasked; WaitPlan::kNoDeadline: never.
    virtual Moment NextDeadline() const = 0;
};

class HeadlessConsole : public Console {
public:
    // The virtual clock starts at this UTC moment.
    HeadlessConsole(int year, int month, int day, int hour, int minute, int second);

    // Script steps, taken in order.
    HeadlessConsole& Type(std::string_view characters);  // each byte one key
    HeadlessConsole& Key(std::uint8_t character);
    HeadlessConsole& Extended(std::uint8_t scanCode);  // 0, then the scan code
    HeadlessConsole& Idle(int milliseconds);           // no key for this long
    // No key until done() holds, for limitMs of virtual time at most: peers on the virtual
    // clock answer in their own time.
    HeadlessConsole& IdleUntil(std::function<bool()> done, int limitMs);
    HeadlessConsole& Do(std::function<void()> action);  // run when the script reaches it
    // Real time passes, up to limitMs, until done() holds: daemons answer in their own
    // time. Meanwhile each idle wait watches its descriptors for a few real milliseconds,
    // and the virtual clock moves on as much.
    HeadlessConsole& WaitFor(std::function<bool()> done, int limitMs = 5000);

    bool KeyWaiting() override;
    std::uint8_t NextKey() override;
    void ToneOn(int hz) override;
    void ToneOff() override {}
    void Pause(int milliseconds) override { Elapse(milliseconds); }
    Moment MonotonicNow() override { return steady_; }
    // The virtual clock moves on to its next full second, or less when the idle step ends
    // or the plan's deadline comes first; it stands still while a key or a ready
    // descriptor is there. The peers are served at every moment the clock stops at.
    void IdleWait(WaitPlan& plan) override;
    CalendarDate ReadDate() override;
    TimeOfDay ReadTime() override;

    // Milliseconds since 1970-01-01 00:00 UTC.
    std::int64_t NowMs() const { return nowMs_; }
    void SetNow(int year, int month, int day, int hour, int minute, int second);
    // Tones sounded, and their last frequency.
    int ToneCount() const { return toneCount_; }
    int LastToneHz() const { return lastToneHz_; }
    bool ScriptDone() const { return steps_.empty(); }
    // The first step not yet taken, numbered from 1 in the order scripted, and what it
    // is ("step 12 of 15: the key 'H'"); empty when the script is used up.
    std::string NextStepText() const;
    // The peer is served by every wait from now on; it must outlive the waits.
    void AddPeer(VirtualPeer& peer) { peers_.push_back(&peer); }

private:
    struct Step {
        enum Kind { KeyStep, IdleStep, ActionStep, RealWaitStep } kind;
        std::uint8_t key = 0;
        int idleMs = 0;
        std::function<void()> action;
        std::function<bool()> done;
    };
    static constexpr int RealWaitStepMs = 10;
    // Runs actions and finished idle steps at the head; true when a key is at the head.
    bool Advance(bool waitForKey);
    // Both clocks move on; the time of day alone is set by SetNow.
    void Elapse(std::int64_t milliseconds);
    // Serves every peer; the earliest of their next deadlines.
    Moment ServePeers();

    // Takes the step at the head.
    void PopStep();

    std::deque<Step> steps_;
    int stepsTaken_ = 0;
    std::int64_t nowMs_ = 0;
    Moment steady_{};
    std::vector<VirtualPeer*> peers_;
    bool idleArmed_ = false;
    std::int64_t idleUntil_ = 0;
    Moment realUntil_{};
    int toneCount_ = 0;
    int lastToneHz_ = 0;
};

}  // namespace talven
