// The program under measurement, running in its own pseudo-terminal of 80x25: start, keys
// in, output out, and what the kernel says about its CPU time and memory.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace bench {

std::int64_t NowNs();

class Child {
public:
    // Starts `argv` (the program first) in `folder` with TERM=xterm-256color;
    // COLORTERM=truecolor when asked.
    Child(const std::vector<std::string>& argv, const std::string& folder, bool truecolor);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    void Write(const std::string& bytes);
    // Waits up to `timeout_ms` for output; returns what could be read (empty on timeout or
    // after the program has gone).
    std::string Read(int timeout_ms);
    bool running() const { return running_; }
    pid_t pid() const { return pid_; }

    // CPU time used so far, in nanoseconds: /proc/<pid>/schedstat, else utime + stime.
    std::int64_t CpuNs() const;
    long StatusField(const char* name) const;  // a kB or count field of /proc/<pid>/status
    // Ends the program (SIGTERM, then SIGKILL after two seconds); returns ru_maxrss in kB.
    long Stop();

private:
    pid_t pid_ = -1;
    int master_ = -1;
    bool running_ = false;
    long max_rss_kb_ = 0;
};

}  // namespace bench
