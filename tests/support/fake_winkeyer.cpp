// The fake WinKeyer: the host's commands parsed as the keyer's datasheet counts their
// arguments, the buffer keyed at the set speed in PARIS timing, status, echo and knob bytes.
#include "support/fake_winkeyer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <string_view>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace talven::support {
namespace {

// Arguments of the commands 0x00..0x1F after their code (the admin command's is its
// sub-command; the echo test adds one more).
constexpr std::array<std::size_t, 32> kArguments = {1, 1, 1, 1, 2, 3, 1, 0, 0, 1, 0, 1, 1, 1, 1, 15,
                                                    1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 2, 1, 1, 0, 0};
// A sub-command of command 0x00, whereas kEchoMode is a bit of the mode byte that command 0x0E
// sets; the equal values have nothing to do with each other.
constexpr std::uint8_t kAdminEcho = 0x04;
constexpr std::uint8_t kEchoMode = 0x04;

// The elements of each sign, in dits and dahs.
std::string_view Elements(char c) {
    static constexpr std::array<std::string_view, 26> letters = {
        ".-", "-...", "-.-.", "-..",  ".",   "..-.", "--.", "....", "..",   ".---", "-.-",  ".-..", "--",
        "-.", "---",  ".--.", "--.-", ".-.", "...",  "-",   "..-",  "...-", ".--",  "-..-", "-.--", "--.."};
    static constexpr std::array<std::string_view, 10> digits = {"-----", ".----", "..---", "...--", "....-",
                                                                ".....", "-....", "--...", "---..", "----."};
    // std::toupper is undefined for a negative char, hence the cast to unsigned first.
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (u >= 'A' && u <= 'Z') return letters[static_cast<std::size_t>(u - 'A')];
    if (u >= '0' && u <= '9') return digits[static_cast<std::size_t>(u - '0')];
    switch (u) {
        case '/': return "-..-.";
        case '?': return "..--..";
        case '.': return ".-.-.-";
        case ',': return "--..--";
        case '=': return "-...-";
        // A sign outside the tables still gets elements, so it takes time to key like the others.
        // A space does not come here: CharacterMs deals with it first.
        default: return "..-..";
    }
}

}  // namespace

FakeWinkeyer::FakeWinkeyer(std::string devicePath, int version) : path_(std::move(devicePath)), version_(version) {
    Plug();
}

FakeWinkeyer::~FakeWinkeyer() { Unplug(); }

// Opens a pseudo-terminal pair and links path_ to its slave end, so the host finds the keyer under
// the same name after each replugging. The slave is held open here as well: on Linux, reading the
// master fails with EIO once nobody has the slave open.
void FakeWinkeyer::Plug() {
    if (Plugged()) return;
    if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
    // Raw mode keeps the terminal layer from echoing bytes, translating line ends or acting on
    // control codes, all of which would spoil a binary protocol.
    termios raw{};
    ::tcgetattr(master_, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(master_, TCSANOW, &raw);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    ::unlink(path_.c_str());
    if (::symlink(::ttyname(slave_), path_.c_str()) != 0) throw std::runtime_error("cannot link " + path_);
    // No command is waiting for arguments; half a command from before the unplugging must not
    // swallow the first new bytes.
    pending_ = -1;
    hostOpen_ = false;
    buffer_.clear();
    keying_ = busy_ = breakIn_ = xoff_ = false;
    // The status byte with no flag set; ReportStatus sends only what differs from it.
    lastStatus_ = 0xC0;
    // -1 stands for a value the host has not set, which no argument byte can be mistaken for.
    sidetone_ = weight_ = pttLead_ = pttTail_ = -1;
}

void FakeWinkeyer::Unplug() {
    if (!Plugged()) return;
    ::unlink(path_.c_str());
    ::close(master_);
    ::close(slave_);
    master_ = slave_ = -1;
    hostOpen_ = false;
}

// Brings the keyer up to nowMs. Each sign starts where the last one ended, not at the time of the
// call, so a late call loses nothing: with signs ending at 100 and 220 ms, Serve(300) keys both
// and records those two times.
void FakeWinkeyer::Serve(long long nowMs) {
    if (!Plugged()) return;
    // Keying first: what was due before the host's new bytes came has been keyed.
    while (keying_ && currentEndMs_ <= nowMs) {
        nowMs_ = currentEndMs_;
        keyed_ += current_;
        keyedAtMs_.push_back(currentEndMs_);
        if ((mode_ & kEchoMode) != 0 && !echoAtStart_) Reply(static_cast<std::uint8_t>(current_));
        StartNext(currentEndMs_);
    }
    nowMs_ = nowMs;
    std::array<char, 512> bytes{};
    for (;;) {
        const ssize_t n = ::read(master_, bytes.data(), bytes.size());
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) TakeByte(static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)]), nowMs);
    }
    // Text that has just arrived at an idle keyer starts now; while a sign is being keyed, the
    // loop above takes up the rest in its turn.
    if (!keying_ && !buffer_.empty() && !breakIn_) StartNext(nowMs);
    ReportStatus();
}

long long FakeWinkeyer::NextDeadlineMs() const { return keying_ ? currentEndMs_ : kIdle; }

// Sorts the host's bytes one at a time, keeping a half-received command in pending_ and args_
// between calls, so a command may be split over several reads. While one is pending, every byte is
// an argument, even one that looks like text or a code.
void FakeWinkeyer::TakeByte(std::uint8_t b, long long nowMs) {
    fromHost_ += static_cast<char>(b);
    if (pending_ >= 0) {
        args_ += static_cast<char>(b);
        // The echo test carries the byte to send back: for 00 04 55 the count rises from 1 to 2 at
        // the 04, and Command runs only when 55 has come.
        if (pending_ == 0 && args_.size() == 1 && b == kAdminEcho) argsWanted_ = 2;
        if (args_.size() == argsWanted_) {
            const auto code = static_cast<std::uint8_t>(pending_);
            pending_ = -1;
            Command(code, args_, nowMs);
        }
        return;
    }
    if (b < kArguments.size()) {
        args_.clear();
        argsWanted_ = kArguments[b];
        if (argsWanted_ == 0) {
            Command(b, "", nowMs);
        } else {
            pending_ = b;
        }
        return;
    }
    // Text, taken only once the host has opened the keyer.
    if (b >= 0x80 || !hostOpen_) return;
    // Text beyond the buffer's size is dropped and counted, so a host that ignores the fill level
    // shows up in overflowed_.
    if (buffer_.size() >= kBufferSize) {
        ++overflowed_;
        return;
    }
    buffer_.push_back(static_cast<char>(b));
    textCameAtMs_.push_back(nowMs);
    mostBuffered_ = std::max(mostBuffered_, buffer_.size());
}

// Runs a command whose arguments are complete, which is what makes the indexing in arg valid.
// Codes without a case are accepted and do nothing.
void FakeWinkeyer::Command(std::uint8_t code, const std::string& args, long long nowMs) {
    const auto arg = [&](std::size_t i) { return static_cast<std::uint8_t>(args[i]); };
    if (code == 0x00) {
        switch (arg(0)) {
            case 0x02:
                hostOpen_ = true;
                ++opens_;
                Reply(static_cast<std::uint8_t>(version_));
                break;
            case 0x03:
                // Back to its own paddle: what the host left in the buffer is dropped.
                hostOpen_ = false;
                ++closes_;
                buffer_.clear();
                keying_ = false;
                break;
            case kAdminEcho: Reply(arg(1)); break;
            default: break;
        }
        return;
    }
    // Before opening, only the admin command works. The others have had their arguments taken by
    // TakeByte already, so the byte stream stays in step.
    if (!hostOpen_) return;
    switch (code) {
        case 0x01: sidetone_ = arg(0); break;
        case 0x02: wpm_ = arg(0); break;
        case 0x03: weight_ = arg(0); break;
        case 0x04:
            pttLead_ = arg(0);
            pttTail_ = arg(1);
            break;
        case 0x05: knobMin_ = arg(0); break;
        case 0x07: Reply(static_cast<std::uint8_t>(0x80 | knob_)); break;
        case 0x08:
            // Takes back the last sign still waiting; the one being keyed has left the buffer and
            // is not touched.
            if (!buffer_.empty()) buffer_.pop_back();
            break;
        case 0x0A:
            buffer_.clear();
            // The sign under way is cut off: with keying_ false, Serve never adds it to keyed_ or
            // echoes it.
            keying_ = false;
            idleSinceMs_ = nowMs;
            break;
        case 0x0E: mode_ = arg(0); break;
        case 0x15: Reply(lastStatus_); break;
        case 0x1C: bufferedWpm_ = arg(0); break;
        case 0x1E: bufferedWpm_ = 0; break;
        default: break;
    }
}

void FakeWinkeyer::StartNext(long long fromMs) {
    if (buffer_.empty() || breakIn_) {
        // Only the change from keying to idle sets the time, so a call on an idle keyer does not
        // move it.
        if (keying_) idleSinceMs_ = fromMs;
        keying_ = false;
        return;
    }
    current_ = buffer_.front();
    buffer_.pop_front();
    keying_ = true;
    currentEndMs_ = fromMs + CharacterMs(current_);
    // The status goes out before the echo, so the host hears that the keyer is busy before it sees
    // the first sign come back.
    ReportStatus();
    if ((mode_ & kEchoMode) != 0 && echoAtStart_) Reply(static_cast<std::uint8_t>(current_));
}

// A buffered speed overrides the set one while it is not 0, and the floor of 5 also rules out a
// division by zero. At 25 wpm a dit is 48 ms: E takes 1 + 1 + 2 = 4 dits, 192 ms, and PARIS with
// its space takes 50 dits, 2400 ms.
long long FakeWinkeyer::CharacterMs(char c) const {
    const int wpm = std::max(5, bufferedWpm_ != 0 ? bufferedWpm_ : wpm_);
    const long long dit = 1200 / wpm;
    // A word space is seven dits, of which the sign before has given three.
    if (c == ' ') return 4 * dit;
    long long dits = 0;
    for (const char e : Elements(c)) dits += (e == '-' ? 3 : 1) + 1;
    // The gap after a sign is three dits, one of them counted after its last element.
    return (dits + 2) * dit;
}

// Drops the waiting text and the sign under way. Text that arrives while the paddle is held is
// still buffered, but waits for the first Serve after ReleasePaddle.
void FakeWinkeyer::PressPaddle() {
    breakIn_ = true;
    buffer_.clear();
    keying_ = false;
    ReportStatus();
}

void FakeWinkeyer::ReleasePaddle() {
    breakIn_ = false;
    // No time is passed in, so the moment of the latest Serve stands for now.
    idleSinceMs_ = nowMs_;
    ReportStatus();
}

void FakeWinkeyer::TurnKnob(int aboveMinimum) {
    // Six bits keep the reply within 0x80 to 0xBF, apart from status bytes, which start at 0xC0: a
    // setting of 5 is sent as 0x85.
    knob_ = static_cast<std::uint8_t>(aboveMinimum & 0x3F);
    Reply(static_cast<std::uint8_t>(0x80 | knob_));
}

void FakeWinkeyer::Reply(std::uint8_t b) {
    if (!Plugged()) return;
    const char c = static_cast<char>(b);
    // A byte or two always fits in the pair's buffer.
    (void)!::write(master_, &c, 1);
}

// Works out the flags afresh and sends them only when they have changed, so it may be called after
// any step. Keying alone gives 0xC4, a pressed paddle 0xC6.
void FakeWinkeyer::ReportStatus() {
    if (!hostOpen_) return;
    busy_ = keying_ || breakIn_;
    xoff_ = buffer_.size() > kXoffFill;
    const auto status =
        static_cast<std::uint8_t>(0xC0 | (busy_ ? 0x04 : 0) | (breakIn_ ? 0x02 : 0) | (xoff_ ? 0x01 : 0));
    if (status == lastStatus_) return;
    lastStatus_ = status;
    Reply(status);
}

}  // namespace talven::support
