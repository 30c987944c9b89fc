// The WinKeyer's commands, its status, knob and echo bytes, and the pacing of text.
#include "station/winkeyer_session.h"

#include <algorithm>
#include <cctype>

#include "station/morse_timing.h"

namespace talven {
namespace {

constexpr char kAdmin = 0x00;
constexpr char kHostOpen = 0x02;
constexpr char kHostClose = 0x03;
constexpr char kSetSpeed = 0x02;
constexpr char kKnobSetUp = 0x05;
constexpr char kGetKnob = 0x07;
constexpr char kBackspace = 0x08;
constexpr char kClearBuffer = 0x0A;
constexpr char kModeRegister = 0x0E;
constexpr char kNul = 0x13;
// Serial echo on, everything else as the keyer starts: iambic B, no paddle echo.
constexpr char kEchoMode = 0x04;
// Enough NUL commands to finish whatever command a reset keyer was left in.
constexpr int kResyncNuls = 3;

// The top bits tell each byte from the keyer: 110xxxxx status, 10xxxxxx knob.
constexpr bool IsStatus(std::uint8_t b) { return (b & 0xE0U) == 0xC0U; }
constexpr bool IsKnob(std::uint8_t b) { return (b & 0xC0U) == 0x80U; }
constexpr std::uint8_t kBusy = 0x04;
constexpr std::uint8_t kBreakIn = 0x02;
constexpr std::uint8_t kXoff = 0x01;
constexpr std::uint8_t kKnobValue = 0x3F;
// Versions run from 10 (the first WinKeyer) to the 30s; the word space is echo.
constexpr bool IsVersion(std::uint8_t b) { return b >= 10 && b <= 39 && b != ' '; }

// The end of sending comes with the last sign's end; a second more and it is overdue.
// A keyer may echo a sign as it starts keying it, or as it ends: what is left to key after
// an echo is counted from the start of the sign echoed.
constexpr Span kEndSlack{1000};

std::string Command(char code, char argument) { return std::string{code, argument}; }

}  // namespace

WinkeyerSession::WinkeyerSession(int speedWpm, bool followKnob, WinkeyerSetUp setUp)
    : speedWpm_(SteppedSpeedWpm(speedWpm, 0)), followKnob_(followKnob), setUp_(setUp) {}

std::string WinkeyerSession::CloseRequest() const {
    // A command cut short by the line would take the close's bytes as its arguments.
    return (cut_ ? commands_.substr(0, commandSizes_.front()) : std::string()) + Command(kAdmin, kHostClose);
}

void WinkeyerSession::Queue(const std::string& command) {
    // A speed not yet written is replaced by the newer one, and one clear buffer waiting is
    // enough: however fast the knob turns or the paddle breaks in while the line takes
    // nothing, what waits to be written stays a few bytes.
    if (command[0] == kSetSpeed || command[0] == kClearBuffer) {
        std::size_t at = 0;
        for (std::size_t i = 0; i < commandSizes_.size(); at += commandSizes_[i], ++i) {
            if ((i == 0 && cut_) || commandSizes_[i] != command.size() || commands_[at] != command[0]) continue;
            commands_.replace(at, command.size(), command);
            return;
        }
    }
    commandSizes_.push_back(command.size());
    commands_ += command;
}

void WinkeyerSession::LineOpened(Moment now) {
    commands_.clear();
    commandSizes_.clear();
    cut_ = false;
    for (int i = 0; i < kResyncNuls; ++i) Queue(std::string(1, kNul));
    Queue(Command(kAdmin, kHostOpen));
    held_.clear();
    unkeyed_ = 0;
    awaitingVersion_ = true;
    openDeadline_ = now + kOpenAnswer;
    version_ = 0;
    busy_ = busySeen_ = breakIn_ = xoff_ = false;
}

void WinkeyerSession::LineLost(Moment now) {
    if (sending_) reports_.Add(KeyerReport::Kind::Lost, now);
    EndSending();
    commands_.clear();
    commandSizes_.clear();
    cut_ = false;
    held_.clear();
    unkeyed_ = 0;
    awaitingVersion_ = false;
    version_ = 0;
}

void WinkeyerSession::SetUp() {
    Queue(Command(kModeRegister, kEchoMode));
    Queue(std::string{kKnobSetUp, static_cast<char>(kKnobMinWpm), static_cast<char>(kKnobRangeWpm), 0});
    SetSpeed(speedWpm_);
    // A keyer plugged back has come up with the values it stores: they are set again.
    for (const std::string& command : SetUpCommands(setUp_)) Queue(command);
    // Where the knob stands, so that the speed shown follows it from the start.
    if (followKnob_) Queue(std::string(1, kGetKnob));
}

std::string WinkeyerSession::ToWrite() const {
    std::string bytes = commands_;
    if (!Open() || xoff_ || unkeyed_ >= kMostUnkeyed) return bytes;
    return bytes.append(held_, 0, kMostUnkeyed - unkeyed_);
}

void WinkeyerSession::Written(std::size_t bytes) {
    const std::size_t commands = std::min(bytes, commands_.size());
    commands_.erase(0, commands);
    for (std::size_t left = commands; left > 0;) {
        const std::size_t taken = std::min(left, commandSizes_.front());
        commandSizes_.front() -= taken;
        left -= taken;
        cut_ = commandSizes_.front() > 0;
        if (!cut_) commandSizes_.pop_front();
    }
    const std::size_t text = std::min(bytes - commands, held_.size());
    held_.erase(0, text);
    unkeyed_ += text;
}

void WinkeyerSession::Take(std::string_view bytes, Moment now) {
    for (const char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        if (IsStatus(b)) {
            TakeStatus(b, now);
        } else if (IsKnob(b)) {
            TakeKnob(b);
        } else if (awaitingVersion_) {
            // The echo of a sign keyed before the open (a program before this one left
            // text in the keyer) is no version: the open stays unanswered.
            if (!IsVersion(b)) continue;
            awaitingVersion_ = false;
            version_ = b;
            SetUp();
        } else {
            TakeEcho(b, now);
        }
    }
}

void WinkeyerSession::TakeStatus(std::uint8_t status, Moment now) {
    const bool busy = (status & kBusy) != 0;
    const bool breakIn = (status & kBreakIn) != 0;
    xoff_ = (status & kXoff) != 0;
    if (breakIn && !breakIn_) {
        // The operator took the paddle: nothing queued is to go out after him.
        if (!held_.empty() || unkeyed_ > 0) Queue(std::string(1, kClearBuffer));
        held_.clear();
        unkeyed_ = 0;
        EndSending();
        reports_.Add(KeyerReport::Kind::BrokenIn, now);
    }
    breakIn_ = breakIn;
    if (busy && sending_) busySeen_ = true;
    if (!busy && busy_) {
        // Everything written has been keyed; what is held goes on.
        unkeyed_ = 0;
        if (sending_ && busySeen_ && held_.empty()) {
            reports_.Add(KeyerReport::Kind::Sent, now);
            EndSending();
        }
    }
    busy_ = busy;
}

void WinkeyerSession::TakeKnob(std::uint8_t knob) {
    if (!followKnob_) return;
    const int wpm = SteppedSpeedWpm(kKnobMinWpm + (knob & kKnobValue), 0);
    if (wpm != speedWpm_) SetSpeed(wpm);
}

void WinkeyerSession::TakeEcho(std::uint8_t sign, Moment now) {
    if (!sending_) return;  // the echo of text cleared or given up
    if (unkeyed_ > 0) --unkeyed_;
    if (echoed_ < text_.size() && std::toupper(sign) == std::toupper(static_cast<unsigned char>(text_[echoed_]))) {
        endDeadline_ = now + MorseDuration(std::string_view(text_).substr(echoed_), speedWpm_) + kEndSlack;
        ++echoed_;
    }
}

void WinkeyerSession::QueueText(std::string_view text, Moment now) {
    // Behind text still being sent, it starts where that ends.
    const Moment start = sending_ ? std::max(now, endDeadline_ - kEndSlack) : now;
    if (!sending_) EndSending();
    held_ += text;
    text_ += text;
    sending_ = true;
    endDeadline_ = start + MorseDuration(text, speedWpm_) + kEndSlack;
}

void WinkeyerSession::Send(std::string_view text, Moment now) {
    if (text.empty()) return;
    if (sending_ && !text_.empty() && text_.back() != ' ' && text.front() != ' ') QueueText(" ", now);
    QueueText(text, now);
}

void WinkeyerSession::SendTyped(char sign, Moment now) { QueueText(std::string_view(&sign, 1), now); }

void WinkeyerSession::Abort(Moment now) {
    Queue(std::string(1, kClearBuffer));
    held_.clear();
    unkeyed_ = 0;
    if (sending_) reports_.Add(KeyerReport::Kind::Aborted, now);
    EndSending();
}

bool WinkeyerSession::TakeBack() {
    if (!sending_ || echoed_ >= text_.size()) return false;
    if (!held_.empty()) {
        held_.pop_back();
    } else if (unkeyed_ > 0) {
        Queue(std::string(1, kBackspace));
        --unkeyed_;
    } else {
        return false;
    }
    text_.pop_back();
    return true;
}

void WinkeyerSession::SetSpeed(int wpm) {
    speedWpm_ = wpm;
    if (Open()) Queue(Command(kSetSpeed, static_cast<char>(wpm)));
}

void WinkeyerSession::GiveUp(Moment now) {
    if (sending_) reports_.Add(KeyerReport::Kind::Lost, now);
    EndSending();
    held_.clear();
    unkeyed_ = 0;
}

Moment WinkeyerSession::EndDeadline() const { return sending_ ? endDeadline_ : kNoDeadline; }

void WinkeyerSession::EndSending() {
    sending_ = false;
    busySeen_ = false;
    text_.clear();
    echoed_ = 0;
}

}  // namespace talven
