// The scripted console for tests.
#include "console/headless_console.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "sys/steady_clock.h"

namespace talven {
namespace {

std::int64_t EpochMs(int year, int month, int day, int hour, int minute, int second) {
    // struct tm counts years from 1900 and months from 0, and timegm reads it as UTC, so the zone
    // of the machine running the tests does not matter.
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return static_cast<std::int64_t>(::timegm(&tm)) * 1000;
}

std::tm Broken(std::int64_t ms) {
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    ::gmtime_r(&seconds, &tm);
    return tm;
}

}  // namespace

HeadlessConsole::HeadlessConsole(int year, int month, int day, int hour, int minute, int second)
    : nowMs_(EpochMs(year, month, day, hour, minute, second)) {}

// Only the time of day moves. MonotonicNow stands still, so deadlines keep their distance, but an
// idle step under way ends by nowMs_ and is shortened or lengthened.
void HeadlessConsole::SetNow(int year, int month, int day, int hour, int minute, int second) {
    nowMs_ = EpochMs(year, month, day, hour, minute, second);
}

HeadlessConsole& HeadlessConsole::Type(std::string_view characters) {
    for (char c : characters) Key(static_cast<std::uint8_t>(c));
    return *this;
}

HeadlessConsole& HeadlessConsole::Key(std::uint8_t character) {
    steps_.push_back(Step{Step::KeyStep, character, 0, {}, {}});
    return *this;
}

HeadlessConsole& HeadlessConsole::Extended(std::uint8_t scanCode) {
    // Two steps, so two calls of NextKey are needed, and NextStepText counts both.
    Key(ExtendedKey);
    return Key(scanCode);
}

HeadlessConsole& HeadlessConsole::Idle(int milliseconds) {
    steps_.push_back(Step{Step::IdleStep, 0, milliseconds, {}, {}});
    return *this;
}

HeadlessConsole& HeadlessConsole::IdleUntil(std::function<bool()> done, int limitMs) {
    steps_.push_back(Step{Step::IdleStep, 0, limitMs, {}, std::move(done)});
    return *this;
}

HeadlessConsole& HeadlessConsole::WaitFor(std::function<bool()> done, int limitMs) {
    steps_.push_back(Step{Step::RealWaitStep, 0, limitMs, {}, std::move(done)});
    return *this;
}

HeadlessConsole& HeadlessConsole::Do(std::function<void()> action) {
    steps_.push_back(Step{Step::ActionStep, 0, 0, std::move(action), {}});
    return *this;
}

// True means a key at the head or an empty script, so a caller that needs a key must check for the
// empty one. False means that an idle or real-time step still holds.
bool HeadlessConsole::Advance(bool waitForKey) {
    while (!steps_.empty()) {
        Step& step = steps_.front();
        if (step.kind == Step::KeyStep) return true;
        if (step.kind == Step::ActionStep) {
            // The action is moved out and its step popped before it runs: the pop ends the life of
            // step, and an action that reads keys or adds steps must not meet itself at the head
            // again.
            auto action = std::move(step.action);
            PopStep();
            action();
            continue;
        }
        if (step.kind == Step::RealWaitStep) {
            // The limit counts from when the step is first reached, not from when it was scripted.
            // Both kinds of wait share idleArmed_, so each clears it before its pop.
            if (!idleArmed_) {
                idleArmed_ = true;
                realUntil_ = SteadyNow() + Span(step.idleMs);
            }
            // Running out of time ends the step just as done() does; the script goes on without an
            // error.
            if (!step.done() && SteadyNow() < realUntil_) {
                if (!waitForKey) return false;
                PollWatched({}, RealWaitStepMs);  // a modal screen waits for its key
                continue;
            }
            idleArmed_ = false;
            PopStep();
            continue;
        }
        if (!idleArmed_) {
            idleArmed_ = true;
            // Idle(2500) reached at 10.300 s ends at 12.800 s; without peers or an earlier
            // deadline, the waits stop at 11, 12 and 12.8.
            idleUntil_ = nowMs_ + step.idleMs;
        }
        // A program that waits for a key lets the idle time pass at once.
        if (waitForKey && nowMs_ < idleUntil_) Elapse(idleUntil_ - nowMs_);
        // A plain Idle step has no done to ask. A blocking key read has already used up the time
        // above, so there done is not asked either.
        if (nowMs_ < idleUntil_ && !(step.done && step.done())) return false;
        idleArmed_ = false;
        PopStep();
    }
    return true;  // the script is used up: the next key read ends the run
}

void HeadlessConsole::PopStep() {
    steps_.pop_front();
    ++stepsTaken_;
}

std::string HeadlessConsole::NextStepText() const {
    if (steps_.empty()) return {};
    const Step& step = steps_.front();
    std::string what;
    switch (step.kind) {
        case Step::KeyStep:
            what = step.key >= 0x20 && step.key < 0x7F ? std::string("the key '") + static_cast<char>(step.key) + "'"
                                                       : "the key code " + std::to_string(step.key);
            break;
        case Step::IdleStep: what = "idle for " + std::to_string(step.idleMs) + " ms"; break;
        case Step::ActionStep: what = "an action"; break;
        case Step::RealWaitStep: what = "a wait of up to " + std::to_string(step.idleMs) + " ms of real time"; break;
    }
    // The total grows as steps are added: 11 taken and 4 left give "step 12 of 15".
    const std::size_t total = static_cast<std::size_t>(stepsTaken_) + steps_.size();
    return "step " + std::to_string(stepsTaken_ + 1) + " of " + std::to_string(total) + ": " + what;
}

// Also true once the script is used up, so that the program goes on to read a key and NextKey can
// end the run. Actions that are due run inside this call.
bool HeadlessConsole::KeyWaiting() { return Advance(false); }

void HeadlessConsole::Elapse(std::int64_t milliseconds) {
    nowMs_ += milliseconds;
    steady_ += Span(milliseconds);
}

Moment HeadlessConsole::ServePeers() {
    Moment due = WaitPlan::kNoDeadline;
    for (VirtualPeer* peer : peers_) {
        peer->Serve(steady_);
        // Asked after Serve, which may have set a new deadline.
        due = std::min(due, peer->NextDeadline());
    }
    return due;
}

void HeadlessConsole::IdleWait(WaitPlan& plan) {
    // At 10.300 s this is 11.000, and at exactly 11.000 it is 12.000. It is fixed before the loop,
    // so stops for peers do not push it back.
    const std::int64_t nextSecond = (nowMs_ / 1000 + 1) * 1000;
    for (;;) {
        const Moment peerDue = ServePeers();
        // A descriptor that is ready ends the wait before the script is looked at and without
        // moving the clock.
        if (PollWatched(plan.Fds(), 0) > 0) return;
        if (Advance(false)) return;
        // Advance gave false, so a step is at the head and, for an idle step, idleUntil_ is set.
        const bool realTime = steps_.front().kind == Step::RealWaitStep;
        // Daemons answer in real time: the descriptors are watched for a few real
        // milliseconds at a time, and the virtual clock moves on as much.
        std::int64_t untilEnd = realTime ? std::min<std::int64_t>(RealWaitStepMs, nextSecond - nowMs_)
                                         : std::min(nextSecond, idleUntil_) - nowMs_;
        if (plan.Deadline() != WaitPlan::kNoDeadline) {
            // A deadline already past gives 0, and the wait ends with the clock where it is.
            untilEnd = std::min<std::int64_t>(untilEnd, std::max(Span(0), plan.Deadline() - steady_).count());
        }
        if (realTime) {
            PollWatched(plan.Fds(), static_cast<int>(untilEnd));
            Elapse(untilEnd);
            return;
        }
        // A peer's answer falls inside the wait: the clock stops there, and the wait goes on
        // unless the answer ends it.
        if (peerDue > steady_ && (peerDue - steady_).count() < untilEnd) {
            Elapse((peerDue - steady_).count());
            continue;
        }
        Elapse(untilEnd);
        // Answers due at the very end are sent and marked in the plan now, so the caller need not
        // wait again to see them.
        ServePeers();
        PollWatched(plan.Fds(), 0);
        return;
    }
}

std::uint8_t HeadlessConsole::NextKey() {
    Advance(true);
    // The script stays empty, so each later read throws too.
    if (steps_.empty()) throw ScriptEnd{};
    std::uint8_t key = steps_.front().key;
    PopStep();
    return key;
}

void HeadlessConsole::ToneOn(int hz) {
    // Tones of 18 Hz or less are not counted and leave the last frequency as it was.
    if (hz <= 18) return;
    ++toneCount_;
    lastToneHz_ = hz;
}

CalendarDate HeadlessConsole::ReadDate() {
    std::tm tm = Broken(nowMs_);
    return CalendarDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday};
}

TimeOfDay HeadlessConsole::ReadTime() {
    std::tm tm = Broken(nowMs_);
    // The hundredths are cut, not rounded: 567 ms gives 56.
    return TimeOfDay{tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>((nowMs_ % 1000) / 10)};
}

}  // namespace talven
