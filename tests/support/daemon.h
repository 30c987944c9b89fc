// Daemons started for a test on a free loopback port, their output kept in a file, and
// stopped, paused or killed on the test's word.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace talven::testing {

// A port on 127.0.0.1 that nothing listens on at the moment (SOCK_STREAM or SOCK_DGRAM).
int FreeLoopbackPort(int socketType);

// The full path of a program found on PATH or in the sbin folders; empty when none.
std::string FindProgram(std::string_view name);

class Daemon {
public:
    // Starts the program with its stdout and stderr in a temporary file. Fails the test
    // (with the reason) when the program cannot be found or started.
    Daemon(std::string_view program, std::vector<std::string> args);
    ~Daemon();
    Daemon(const Daemon&) = delete;
    Daemon& operator=(const Daemon&) = delete;

    bool Running() const { return pid_ > 0; }
    void Kill();    // SIGKILL and reaped
    void Pause();   // SIGSTOP
    void Resume();  // SIGCONT

    std::string Output() const;
    // Polls the output until text appears or waitMs passes.
    bool WaitForOutput(std::string_view text, int waitMs = 5000) const;

private:
    pid_t pid_ = -1;
    std::string outputPath_;
};

// Runs a program found by FindProgram to its end; its exit code, -1 when it could not run.
int RunToEnd(std::string_view program, std::vector<std::string> args);

// Polls until a TCP connection to 127.0.0.1:port succeeds or waitMs passes.
bool WaitForTcpListener(int port, int waitMs = 5000);

// Sleeps a short while; the polling helpers' step.
void ShortPause();

}  // namespace talven::testing
