// The terminal console.
#include "console/terminal_console.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include "sys/program_exit.h"

namespace talven {
namespace {

// Alternate screen; the Alt key sent as an ESC prefix (its old setting saved first);
// auto-wrap off, so that the bottom-right cell can be written without scrolling.
constexpr std::string_view EnterSequence = "\x1b[?1049h\x1b[?1036s\x1b[?1036h\x1b[?7l";
// Everything undone: colours, auto-wrap, cursor, the Alt setting, the main screen.
constexpr std::string_view LeaveSequence = "\x1b[?2026l\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1036r\x1b[?1049l";

void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            pollfd out{fd, POLLOUT, 0};
            ::poll(&out, 1, 100);
        } else {
            return;  // the terminal is gone: nothing more can be shown
        }
    }
}

std::int64_t MonotonicMs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

struct UtcNow {
    std::tm tm{};
    long nanoseconds = 0;
};

UtcNow ReadClock() {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    UtcNow now;
    ::gmtime_r(&ts.tv_sec, &now.tm);
    now.nanoseconds = ts.tv_nsec;
    return now;
}

// Rounded up, so that the wait ends in the new second and not just before it.
int MsToNextSecond() {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<int>((999'999'999 - ts.tv_nsec) / 1'000'000 + 1);
}

bool TrueColourTerminal() {
    const char* colourTerm = std::getenv("COLORTERM");
    if (colourTerm == nullptr) return false;
    const std::string value = colourTerm;
    return value == "truecolor" || value == "24bit";
}

}  // namespace

TerminalSession::TerminalSession(int inputFd, int outputFd) : inputFd_(inputFd), outputFd_(outputFd) {
    if (::tcgetattr(inputFd_, &saved_) != 0) throw std::runtime_error("the terminal's settings cannot be read");
    termios raw = saved_;
    ::cfmakeraw(&raw);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(inputFd_, TCSANOW, &raw) != 0) throw std::runtime_error("the terminal cannot be set to raw mode");
    WriteAll(outputFd_, EnterSequence);
}

TerminalSession::~TerminalSession() {
    WriteAll(outputFd_, LeaveSequence);
    ::tcsetattr(inputFd_, TCSADRAIN, &saved_);
}

SignalChannel::SignalChannel() {
    sigset_t set;
    ::sigemptyset(&set);
    for (int s : {SIGWINCH, SIGTERM, SIGHUP, SIGINT}) ::sigaddset(&set, s);
    ::pthread_sigmask(SIG_BLOCK, &set, &saved_);
    fd_ = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd_ < 0) {
        ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
        throw std::runtime_error("signals cannot be read");
    }
}

SignalChannel::~SignalChannel() {
    // Signals that came too late to be answered are dropped, not let loose on the way out.
    while (Take() != 0) {
    }
    ::close(fd_);
    ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
}

int SignalChannel::Take() {
    signalfd_siginfo info{};
    const ssize_t n = ::read(fd_, &info, sizeof info);
    return n == static_cast<ssize_t>(sizeof info) ? static_cast<int>(info.ssi_signo) : 0;
}

TerminalConsole::TerminalConsole()
    : session_(InputFd, OutputFd),
      decoder_(std::getenv("XTERM_VERSION") != nullptr),  // only xterm sends the 8-bit Alt form
      renderer_(TrueColourTerminal()) {
    MeasureTerminal();
}

void TerminalConsole::Send(std::string_view bytes) { WriteAll(OutputFd, bytes); }

void TerminalConsole::MeasureTerminal() {
    winsize size{};
    const bool known = ::ioctl(OutputFd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0;
    tooSmall_ = known && (size.ws_col < ScreenModel::Width || size.ws_row < ScreenModel::Height);
    noticeShown_ = false;
    renderer_.Invalidate();
}

void TerminalConsole::Flush() {
    if (tooSmall_) {
        if (!noticeShown_) {
            Send("\x1b[0m\x1b[2J\x1b[HThe terminal is too small: talven needs 80 columns and 25 rows.");
            noticeShown_ = true;
        }
        return;
    }
    Send(renderer_.Frame(screen));
}

void TerminalConsole::AnswerSignal(int signal) {
    switch (signal) {
        case SIGWINCH:
            MeasureTerminal();
            Flush();
            break;
        case SIGTERM: throw ProgramExit{ExitOnTerminate, ""};
        case SIGHUP: throw ProgramExit{ExitOnHangUp, ""};
        case SIGINT: throw ProgramExit{ExitOnBreak, "^C"};
        default: break;
    }
}

void TerminalConsole::ReadKeyboard() {
    char buffer[512];
    const ssize_t n = ::read(InputFd, buffer, sizeof buffer);
    if (n > 0) {
        decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), MonotonicMs());
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        throw ProgramExit{ExitOnHangUp, ""};  // the terminal has gone away
    }
    if (decoder_.BreakRequested()) throw ProgramExit{ExitOnBreak, "^C"};
}

void TerminalConsole::Wait(std::int64_t deadline, bool untilKey, std::span<WatchedFd> watched) {
    if (watched.size() > MaxWatchedFds - 2) throw std::length_error("too many descriptors to watch");
    const std::span<WatchedFd> polled(polled_.data(), watched.size() + 2);
    for (;;) {
        std::int64_t now = MonotonicMs();
        decoder_.Expire(now);
        if (untilKey && decoder_.HasKey()) return;
        int timeout = -1;
        if (deadline >= 0) timeout = static_cast<int>(std::max<std::int64_t>(0, deadline - now));
        if (decoder_.Pending()) {
            const int expiry = static_cast<int>(std::max<std::int64_t>(0, decoder_.PendingDeadline() - now));
            timeout = timeout < 0 ? expiry : std::min(timeout, expiry);
        }
        polled[0].fd = InputFd;
        polled[1].fd = signals_.Fd();
        std::copy(watched.begin(), watched.end(), polled.begin() + 2);
        if (PollReadable(polled, timeout) < 0) throw std::runtime_error("the keyboard cannot be read");
        if (polled[1].ready) {
            while (const int signal = signals_.Take()) AnswerSignal(signal);
        }
        if (polled[0].ready) ReadKeyboard();
        std::copy(polled.begin() + 2, polled.end(), watched.begin());
        if (untilKey && decoder_.HasKey()) return;
        if (std::any_of(watched.begin(), watched.end(), [](const WatchedFd& w) { return w.ready; })) return;
        now = MonotonicMs();
        if (deadline >= 0 && now >= deadline) {
            decoder_.Expire(now);
            return;
        }
    }
}

bool TerminalConsole::KeyWaiting() {
    Flush();
    Wait(MonotonicMs(), true);
    return decoder_.HasKey();
}

std::uint8_t TerminalConsole::NextKey() {
    Flush();
    Wait(-1, true);
    return decoder_.PopKey();
}

void TerminalConsole::Pause(int milliseconds) {
    Flush();
    Wait(MonotonicMs() + milliseconds, false);
}

void TerminalConsole::IdleWait(std::span<WatchedFd> watched, int wakeWithinMs) {
    Flush();
    const int waitMs = wakeWithinMs < 0 ? MsToNextSecond() : std::min(MsToNextSecond(), wakeWithinMs);
    Wait(MonotonicMs() + waitMs, true, watched);
}

// A tone cannot be held on a terminal: the bell rings once instead.
void TerminalConsole::ToneOn(int hz) {
    if (hz > 18) Send("\a");
}

CalendarDate TerminalConsole::ReadDate() {
    const UtcNow now = ReadClock();
    return CalendarDate{now.tm.tm_year + 1900, now.tm.tm_mon + 1, now.tm.tm_mday, now.tm.tm_wday};
}

TimeOfDay TerminalConsole::ReadTime() {
    const UtcNow now = ReadClock();
    return TimeOfDay{now.tm.tm_hour, now.tm.tm_min, now.tm.tm_sec, static_cast<int>(now.nanoseconds / 10000000)};
}

}  // namespace talven
