// A program run in a pseudo-terminal of its own: started with given arguments, size and
// environment, keys written in, its output read back, signalled, and its end awaited.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <termios.h>
#include <utility>
#include <vector>

namespace talven::support {

struct ExitStatus {
    bool exited = false;  // ended by exit (code), or else by a signal
    int code = 0;
    int signal = 0;
};

// The status waitpid gives, taken apart.
ExitStatus ExitStatusOf(int waitStatus);

struct SpawnOptions {
    std::vector<std::string> argv;  // the program first, looked up on PATH
    std::string workDir;            // the program's current folder; empty: this one
    // Added to a plain xterm-like environment, from which the variables of the caller's
    // own terminal that would change how the program talks are taken out.
    std::vector<std::pair<std::string, std::string>> env;
    int cols = 80;
    int rows = 25;
};

class PtyDriver {
public:
    explicit PtyDriver(SpawnOptions options);
    // A program still running is killed.
    ~PtyDriver();
    PtyDriver(const PtyDriver&) = delete;
    PtyDriver& operator=(const PtyDriver&) = delete;

    // While the program is not reading, what it writes meanwhile is kept for Read.
    void Write(std::string_view bytes);
    // What the program has written, waiting up to timeoutMs for it; empty when nothing
    // came in time or the program has ended.
    std::string Read(int timeoutMs);

    void Resize(int cols, int rows);  // the kernel tells the program with SIGWINCH
    void Signal(int signal);
    // Set once the program has ended (and been reaped).
    std::optional<ExitStatus> Status();
    bool Running() { return !Status(); }
    // Ends the program: SIGTERM, then SIGKILL after graceMs; its output is drained meanwhile.
    ExitStatus Stop(int graceMs);
    // The most memory the program held, in kB; known once it has ended.
    long MaxRssKb() const { return maxRssKb_; }

    // The terminal's settings as they are now (after the end: as the program left them).
    termios Settings() const;
    pid_t Pid() const { return pid_; }

private:
    void ReadAvailable(std::string& into);
    void Reap(int options);

    int master_ = -1;
    int slave_ = -1;  // held open so that the settings can be read after the program ends
    pid_t pid_ = -1;
    std::string unread_;
    std::optional<ExitStatus> status_;
    long maxRssKb_ = 0;
};

}  // namespace talven::support
