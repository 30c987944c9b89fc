// Running part of a test in a child process that may be killed at a chosen moment, for
// tests that a run killed at any moment loses nothing.
#pragma once

#include <chrono>
#include <functional>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace talven::testing {

// Runs body in a child process, which ends with exit code 0 when body returns true, and
// kills it with SIGKILL after killAfter when kill is set; returns the wait status.
inline int RunChild(const std::function<bool()>& body, std::chrono::microseconds killAfter, bool kill) {
    pid_t child = ::fork();
    if (child == 0) ::_exit(body() ? 0 : 1);
    if (kill) {
        std::this_thread::sleep_for(killAfter);
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

}  // namespace talven::testing
