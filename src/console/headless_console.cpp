// The scripted console for tests.
#include "console/headless_console.h"

#include <algorithm>
#include <ctime>
#include <poll.h>
#include <utility>

#include "sys/steady_clock.h"

namespace talven {
namespace {

std::int64_t EpochMs(int year, int month, int day, int hour, int minute, int second) {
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
    Key(ExtendedKey);
    return Key(scanCode);
}

HeadlessConsole& HeadlessConsole::Idle(int milliseconds) {
    steps_.push_back(Step{Step::IdleStep, 0, milliseconds, {}, {}});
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

bool HeadlessConsole::Advance(bool waitForKey) {
    while (!steps_.empty()) {
        Step& step = steps_.front();
        if (step.kind == Step::KeyStep) return true;
        if (step.kind == Step::ActionStep) {
            auto action = std::move(step.action);
            steps_.pop_front();
            action();
            continue;
        }
        if (step.kind == Step::RealWaitStep) {
            if (!idleArmed_) {
                idleArmed_ = true;
                realUntil_ = SteadyMs() + step.idleMs;
            }
            if (!step.done() && SteadyMs() < realUntil_) {
                if (!waitForKey) return false;
                ::poll(nullptr, 0, RealWaitStepMs);  // a modal screen waits for its key
                continue;
            }
            idleArmed_ = false;
            steps_.pop_front();
            continue;
        }
        if (!idleArmed_) {
            idleArmed_ = true;
            idleUntil_ = nowMs_ + step.idleMs;
        }
        // A program that waits for a key lets the idle time pass at once.
        if (waitForKey && nowMs_ < idleUntil_) nowMs_ = idleUntil_;
        if (nowMs_ < idleUntil_) return false;
        idleArmed_ = false;
        steps_.pop_front();
    }
    return true;  // the script is used up: the next key read ends the run
}

bool HeadlessConsole::KeyWaiting() { return Advance(false); }

void HeadlessConsole::IdleWait(std::span<WatchedFd> watched, int wakeWithinMs) {
    if (!watched.empty() && PollReadable(watched, 0) > 0) return;
    if (Advance(false)) return;
    const std::int64_t nextSecond = (nowMs_ / 1000 + 1) * 1000;
    if (steps_.front().kind == Step::RealWaitStep) {
        PollReadable(watched, wakeWithinMs < 0 ? RealWaitStepMs : std::min(wakeWithinMs, RealWaitStepMs));
        nowMs_ = std::min<std::int64_t>(nextSecond, nowMs_ + RealWaitStepMs);
        return;
    }
    const std::int64_t woken = wakeWithinMs < 0 ? nextSecond : nowMs_ + wakeWithinMs;
    nowMs_ = std::min({nextSecond, idleUntil_, woken});
}

std::uint8_t HeadlessConsole::NextKey() {
    Advance(true);
    if (steps_.empty()) throw ScriptEnd{};
    std::uint8_t key = steps_.front().key;
    steps_.pop_front();
    return key;
}

void HeadlessConsole::ToneOn(int hz) {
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
    return TimeOfDay{tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>((nowMs_ % 1000) / 10)};
}

}  // namespace talven
