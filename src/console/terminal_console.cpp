// The terminal console.
#include "console/terminal_console.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include "sys/program_exit.h"
#include "sys/steady_clock.h"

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

constexpr char CtrlC = '\x03';

bool NamesUtf8(std::string_view codeset) {
    std::string plain;
    for (char c : codeset) {
        if (c != '-' && c != '_') plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return plain == "utf8";
}

// The locale's name as the C library picks it for the character type.
std::string_view CharacterLocaleName() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return value;
    }
    return "C";
}

// Read without setting the program's locale, which would change how bytes of code page
// 437 are upper-cased. A locale that is named but not installed is judged by its name.
GlyphSet LocaleGlyphSet() {
    bool utf8 = false;
    if (const locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr))) {
        utf8 = NamesUtf8(::nl_langinfo_l(CODESET, locale));
        ::freelocale(locale);
    } else {
        std::string_view name = CharacterLocaleName();
        const std::size_t dot = name.find('.');
        name = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
        utf8 = NamesUtf8(name.substr(0, name.find('@')));
    }
    return utf8 ? GlyphSet::Utf8 : GlyphSet::Ascii;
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
    raw_ = saved_;
    ::cfmakeraw(&raw_);
    raw_.c_cc[VMIN] = 1;
    raw_.c_cc[VTIME] = 0;
    if (::tcsetattr(inputFd_, TCSANOW, &raw_) != 0) throw std::runtime_error("the terminal cannot be set to raw mode");
    WriteAll(outputFd_, EnterSequence);
    held_ = true;
}

TerminalSession::~TerminalSession() { Release(); }

void TerminalSession::Release() {
    if (!held_) return;
    WriteAll(outputFd_, LeaveSequence);
    ::tcsetattr(inputFd_, TCSADRAIN, &saved_);
    held_ = false;
}

void TerminalSession::Retake() {
    // A shell may have set its own modes while the program was stopped: raw mode is set
    // again even when the terminal was never given back.
    ::tcsetattr(inputFd_, TCSANOW, &raw_);
    if (!held_) WriteAll(outputFd_, EnterSequence);
    held_ = true;
}

SignalChannel::SignalChannel() {
    sigset_t set;
    ::sigemptyset(&set);
    for (int s : {SIGWINCH, SIGTERM, SIGHUP, SIGINT, SIGTSTP, SIGCONT}) ::sigaddset(&set, s);
    ::pthread_sigmask(SIG_BLOCK, &set, &saved_);
    fd_ = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd_ < 0) {
        const int err = errno;  // too few file descriptors, most likely: said as such
        ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
        throw std::runtime_error(std::string("signals cannot be read (") + std::strerror(err) + ")");
    }
}

SignalChannel::~SignalChannel() {
    // Signals that came too late to be answered are dropped, not let loose on the way out.
    while (Take() != 0) {}
    ::close(fd_);
    ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
}

int SignalChannel::Take() {
    signalfd_siginfo info{};
    const ssize_t n = ::read(fd_, &info, sizeof info);
    return n == static_cast<ssize_t>(sizeof info) ? static_cast<int>(info.ssi_signo) : 0;
}

void SignalChannel::StopProcess() {
    sigset_t stop;
    ::sigemptyset(&stop);
    ::sigaddset(&stop, SIGTSTP);
    // Let through, the stop takes its default action at once; the process goes on here
    // when it is continued.
    ::pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
    ::raise(SIGTSTP);
    ::pthread_sigmask(SIG_BLOCK, &stop, nullptr);
}

bool SignalChannel::ContinuePending() const {
    sigset_t pending;
    ::sigpending(&pending);
    return ::sigismember(&pending, SIGCONT) == 1;
}

TerminalConsole::TerminalConsole()
    : session_(InputFd, OutputFd),
      decoder_(std::getenv("XTERM_VERSION") != nullptr),  // only xterm sends the 8-bit Alt form
      renderer_(TrueColourTerminal(), LocaleGlyphSet()) {
    MeasureTerminal();
}

void TerminalConsole::Send(std::string_view bytes) { WriteAll(OutputFd, bytes); }

void TerminalConsole::MeasureTerminal() {
    winsize size{};
    const bool known = ::ioctl(OutputFd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0;
    size_ = known ? TerminalSize{size.ws_col, size.ws_row} : TerminalSize{ScreenModel::Width, ScreenModel::Height};
    tooSmall_ = size_.columns < ScreenModel::Width || size_.rows < leastRows_;
    noticeShown_ = false;
    renderer_.ShowRows(size_.rows);
}

void TerminalConsole::RequireRows(int rows) {
    leastRows_ = rows;
    MeasureTerminal();
}

void TerminalConsole::ShowTooSmallNotice() {
    const std::string text = TooSmallNoticeText({ScreenModel::Width, leastRows_}, size_);
    std::string out = "\x1b[0m\x1b[2J";
    int row = 0;
    for (const std::string& line : WrapToWidth(text, size_.columns)) {
        if (++row > size_.rows) break;
        out += "\x1b[" + std::to_string(row) + "H" + line;
    }
    Send(out);
}

void TerminalConsole::Flush() {
    if (tooSmall_) {
        if (!noticeShown_) {
            ShowTooSmallNotice();
            noticeShown_ = true;
        }
        return;
    }
    Send(renderer_.Frame(screen));
}

void TerminalConsole::Suspend() {
    session_.Release();
    signals_.StopProcess();
    // A process the system would not stop (no shell above it to continue it) goes on at
    // once, and takes the terminal back now.
    if (!signals_.ContinuePending()) Resume();
}

void TerminalConsole::Resume() {
    session_.Retake();
    MeasureTerminal();
    Flush();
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
        case SIGTSTP: Suspend(); break;
        case SIGCONT: Resume(); break;
        default: break;
    }
}

void TerminalConsole::ReadKeyboard() {
    char buffer[512];
    const ssize_t n = ::read(InputFd, buffer, sizeof buffer);
    if (n > 0) {
        const std::string_view bytes(buffer, static_cast<std::size_t>(n));
        // Keys typed while the screen cannot be seen are not acted on; Ctrl+C still ends.
        if (tooSmall_) {
            if (bytes.find(CtrlC) != std::string_view::npos) throw ProgramExit{ExitOnBreak, "^C"};
            return;
        }
        decoder_.Feed(bytes, MsOf(SteadyNow()));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        throw ProgramExit{ExitOnHangUp, ""};  // the terminal has gone away
    }
    if (decoder_.BreakRequested()) throw ProgramExit{ExitOnBreak, "^C"};
}

void TerminalConsole::Wait(Moment deadline, bool untilKey, std::span<WatchedFd> watched) {
    if (watched.size() > WaitPlan::kCapacity) throw std::length_error("too many descriptors to watch");
    const std::span<WatchedFd> polled(polled_.data(), watched.size() + 2);
    for (;;) {
        Moment now = SteadyNow();
        decoder_.Expire(MsOf(now));
        if (untilKey && decoder_.HasKey()) return;
        int timeout = -1;
        if (deadline != WaitPlan::kNoDeadline) timeout = static_cast<int>(std::max(Span(0), deadline - now).count());
        if (decoder_.Pending()) {
            const int expiry = static_cast<int>(std::max<long long>(0, decoder_.PendingDeadline() - MsOf(now)));
            timeout = timeout < 0 ? expiry : std::min(timeout, expiry);
        }
        polled[0] = WatchedFd{InputFd, Interest::Read};
        polled[1] = WatchedFd{signals_.Fd(), Interest::Read};
        std::copy(watched.begin(), watched.end(), polled.begin() + 2);
        if (PollWatched(polled, timeout) < 0) throw std::runtime_error("the keyboard cannot be read");
        if (polled[1].ready) {
            while (const int signal = signals_.Take()) AnswerSignal(signal);
        }
        if (polled[0].ready) ReadKeyboard();
        std::copy(polled.begin() + 2, polled.end(), watched.begin());
        if (untilKey && decoder_.HasKey()) return;
        if (std::any_of(watched.begin(), watched.end(), [](const WatchedFd& w) { return w.ready; })) return;
        now = SteadyNow();
        if (now >= deadline) {
            decoder_.Expire(MsOf(now));
            return;
        }
    }
}

bool TerminalConsole::KeyWaiting() {
    Flush();
    Wait(SteadyNow(), true);
    return decoder_.HasKey();
}

std::uint8_t TerminalConsole::NextKey() {
    Flush();
    Wait(WaitPlan::kNoDeadline, true);
    return decoder_.PopKey();
}

void TerminalConsole::Pause(int milliseconds) {
    Flush();
    Wait(SteadyNow() + Span(milliseconds), false);
}

Moment TerminalConsole::MonotonicNow() { return SteadyNow(); }

void TerminalConsole::IdleWait(WaitPlan& plan) {
    Flush();
    Wait(std::min(SteadyNow() + Span(MsToNextSecond()), plan.Deadline()), true, plan.Fds());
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
