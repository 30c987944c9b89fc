// Running the program in a pseudo-terminal.
#include "child.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "vt_screen.h"

namespace bench {

// Runs a program in a pseudo-terminal while the parent types into it and collects its output
// through the non-blocking master_. An exit is noticed when Read finds the terminal closed: it
// clears running_ but leaves the process unreaped, so that Stop can still collect its memory
// usage. Stop reaps it and sets pid_ to -1, which tells the destructor that nothing is left to
// end. CpuNs and StatusField look in /proc by pid_, so call them before Stop.
std::int64_t NowNs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

Child::Child(const std::vector<std::string>& argv, const std::string& folder, bool truecolor) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    // The size goes in with the fork, so the program finds the right rows and columns on its first
    // query.
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
    if (pid_ == 0) {
        // _exit rather than exit keeps the forked copy from running the parent's exit handlers or
        // flushing its buffered output a second time.
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        ::setenv("TERM", "xterm-256color", 1);
        ::setenv("LANG", "C.UTF-8", 1);
        if (truecolor) ::setenv("COLORTERM", "truecolor", 1);
        else ::unsetenv("COLORTERM");
        ::unsetenv("TMUX");
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    running_ = true;
}

Child::~Child() {
    if (pid_ > 0) Stop();
    if (master_ >= 0) ::close(master_);
}

void Child::Write(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            // The terminal cannot take more input yet, so wait up to 100 ms for room, then retry
            // with the remaining bytes.
            pollfd p{master_, POLLOUT, 0};
            ::poll(&p, 1, 100);
        } else if (n < 0 && errno != EINTR) {
            return;
        }
    }
}

std::string Child::Read(int timeout_ms) {
    std::string out;
    if (master_ < 0) return out;
    pollfd p{master_, POLLIN, 0};
    int ready = ::poll(&p, 1, timeout_ms);
    if (ready <= 0) return out;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) break;
        siginfo_t info{};  // EOF or EIO: see whether it has ended, without reaping it yet
        if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_)
            running_ = false;
        // A closed terminal makes poll return at once, so this pause keeps a caller's loop from
        // spinning.
        if (out.empty()) ::usleep(1000);
        break;
    }
    return out;
}

std::int64_t Child::CpuNs() const {
    std::ifstream sched("/proc/" + std::to_string(pid_) + "/schedstat");
    std::int64_t ns = 0;
    if (sched >> ns) return ns;
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name in parentheses may itself hold spaces or parentheses, so fields are counted
    // from the last one.
    auto close = all.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(all.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::atol(field.c_str());
        if (i == 15) stime = std::atol(field.c_str());
    }
    // With 100 ticks per second a tick is 10,000,000 ns, so utime 7 and stime 3 give 100,000,000
    // ns.
    return (utime + stime) * (1'000'000'000 / ::sysconf(_SC_CLK_TCK));
}

// The colon check makes the name match whole: "Vm" does not match "VmRSS:". atol skips the blanks
// after the colon and stops at the unit; -1 means no such field or an unreadable file.
long Child::StatusField(const char* name) const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    std::size_t length = std::strlen(name);
    while (std::getline(status, line))
        if (line.compare(0, length, name) == 0 && line.size() > length && line[length] == ':')
            return std::atol(line.c_str() + length + 1);
    return -1;
}

long Child::Stop() {
    // An exit that Read saw is reaped here; on a repeated call pid_ is -1 and the stored figure is
    // returned.
    if (!running_) {
        int status = 0;
        rusage usage{};
        if (pid_ > 0 && ::wait4(pid_, &status, 0, &usage) == pid_) max_rss_kb_ = usage.ru_maxrss;
        pid_ = -1;
        return max_rss_kb_;
    }
    ::kill(pid_, SIGTERM);
    std::int64_t deadline = NowNs() + 2'000'000'000;
    int status = 0;
    rusage usage{};
    for (;;) {
        pid_t done = ::wait4(pid_, &status, WNOHANG, &usage);
        if (done == pid_) break;
        if (NowNs() > deadline) {
            ::kill(pid_, SIGKILL);
            ::wait4(pid_, &status, 0, &usage);
            break;
        }
        Read(10);  // keep the terminal drained so that the program can finish writing
    }
    running_ = false;
    pid_ = -1;
    max_rss_kb_ = usage.ru_maxrss;
    return max_rss_kb_;
}

}  // namespace bench
