// Starting, feeding, reading and ending a program in a pseudo-terminal.
#include "support/pty_driver.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

namespace talven::support {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int PollSliceMs = 20;  // how often a silent wait looks whether the program has ended

// The pixel fields stay zero. The casts keep 16 bits, so cols and rows must lie in 0 to 65535.
winsize Size(int cols, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(cols);
    size.ws_row = static_cast<unsigned short>(rows);
    return size;
}

// Clamped at 0 because poll takes a negative timeout as "wait without end". Fractions are cut off:
// 0.9 ms left counts as 0.
int MsLeft(Clock::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return static_cast<int>(std::max<long long>(0, left));
}

void PrepareChildEnvironment(const SpawnOptions& options) {
    for (const char* name : {"COLORTERM", "XTERM_VERSION", "TMUX", "STY"}) ::unsetenv(name);
    ::setenv("TERM", "xterm-256color", 1);
    // A UTF-8 locale, whatever the runner's, so that the program draws its own glyphs.
    for (const char* name : {"LC_ALL", "LC_CTYPE"}) ::unsetenv(name);
    ::setenv("LANG", "C.UTF-8", 1);
    // Set last, so a caller's TERM or LANG replaces the defaults above.
    for (const auto& [name, value] : options.env) ::setenv(name.c_str(), value.c_str(), 1);
}

// Runs in the forked child and leaves by exec or _exit, which skips the exit handlers and stdio
// buffers copied from the parent. Code 126 means the set-up failed, 127 that the program could not
// be executed.
[[noreturn]] void ExecChild(int slave, SpawnOptions& options) {
    // Makes the slave the controlling terminal of a new session and its standard input, output and
    // error.
    if (::login_tty(slave) != 0) ::_exit(126);
    if (!options.workDir.empty() && ::chdir(options.workDir.c_str()) != 0) ::_exit(126);
    PrepareChildEnvironment(options);
    std::vector<char*> argv;
    for (std::string& word : options.argv) argv.push_back(word.data());
    // execvp needs the closing null. The pointers lead into options.argv, which must stay
    // unchanged until then.
    argv.push_back(nullptr);
    ::execvp(argv.front(), argv.data());
    ::_exit(127);
}

}  // namespace

// On Linux, 256 gives exited with code 1, and 9 gives signal 9 with code 0.
ExitStatus ExitStatusOf(int status) {
    ExitStatus s;
    s.exited = WIFEXITED(status);
    s.code = s.exited ? WEXITSTATUS(status) : 0;
    s.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return s;
}

PtyDriver::PtyDriver(SpawnOptions options) {
    if (options.argv.empty()) throw std::invalid_argument("no program to run");
    winsize size = Size(options.cols, options.rows);
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        ::close(master_);
        ExecChild(slave_, options);
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyDriver::~PtyDriver() {
    // Once status_ is set the process is reaped and its number may belong to another, so it is not
    // signalled.
    if (!status_ && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        Reap(0);
    }
    ::close(master_);
    ::close(slave_);
}

// A write may take only part of the bytes, so the rest is tried again. It is dropped without
// notice when the program has ended or the write fails otherwise.
void PtyDriver::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EAGAIN) {
            // The program is not reading yet: keep its output flowing so that it can.
            pollfd p{master_, POLLIN | POLLOUT, 0};
            ::poll(&p, 1, 10);
            ReadAvailable(unread_);
            if (Status()) return;
        } else if (!(n < 0 && errno == EINTR)) {
            return;
        }
    }
}

// Relies on the master being non-blocking: the loop ends when a read finds nothing more, instead
// of hanging there.
void PtyDriver::ReadAvailable(std::string& into) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, static_cast<std::size_t>(n));
        } else if (!(n < 0 && errno == EINTR)) {
            return;
        }
    }
}

std::string PtyDriver::Read(int timeoutMs) {
    std::string out = std::move(unread_);
    // A moved-from string has no specified content; without this, old output could come back.
    unread_.clear();
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        ReadAvailable(out);
        if (!out.empty() || Status()) return out;
        const int left = MsLeft(end);
        if (left == 0) return out;
        // Our own open slave_ keeps the master from reporting a hang-up when the program ends, so
        // poll would sleep on. Short slices let Status be asked: 50 ms of silence is waited as
        // about 20, 20 and 10.
        pollfd p{master_, POLLIN, 0};
        ::poll(&p, 1, std::min(left, PollSliceMs));
    }
}

void PtyDriver::Reap(int options) {
    int status = 0;
    rusage usage{};
    // With WNOHANG, wait4 gives 0 while the program runs, and status_ stays unset; with options 0
    // it blocks until the end.
    if (::wait4(pid_, &status, options, &usage) != pid_) return;
    status_ = ExitStatusOf(status);
    maxRssKb_ = usage.ru_maxrss;
}

std::optional<ExitStatus> PtyDriver::Status() {
    if (!status_) Reap(WNOHANG);
    return status_;
}

ExitStatus PtyDriver::Stop(int graceMs) {
    if (Status()) return *status_;
    ::kill(pid_, SIGTERM);
    const auto end = Clock::now() + std::chrono::milliseconds(graceMs);
    while (!Status()) {
        if (Clock::now() > end) {
            ::kill(pid_, SIGKILL);
            Reap(0);
            break;
        }
        // What Read returns here is discarded, including anything Write had kept in unread_.
        Read(10);  // keep the terminal drained so that the program can finish writing
    }
    return *status_;
}

void PtyDriver::Resize(int cols, int rows) {
    const winsize size = Size(cols, rows);
    ::ioctl(master_, TIOCSWINSZ, &size);
}

void PtyDriver::Signal(int signal) { ::kill(pid_, signal); }

termios PtyDriver::Settings() const {
    // Zeroed first, so a failed tcgetattr gives empty settings rather than stray values.
    termios t{};
    ::tcgetattr(slave_, &t);
    return t;
}

}  // namespace talven::support
