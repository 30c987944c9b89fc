// Daemons started for a test on a free loopback port, their output kept in a file, and
// stopped, paused or killed on the test's word.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace talven::testing {

// A port on 127.0.0.1 that nothing listens on at the moment (SOCK_STREAM or SOCK_DGRAM).
// It lies below the kernel's ephemeral range, so no outgoing connection of this or another
// test can take it, and each test program starts its search at a place of its own. Free
// now is no promise for later: start daemons on it with StartOnFreePort.
int FreeLoopbackPort(int socketType);

// The full path of a program found on PATH or in the sbin folders; empty when none.
std::string FindProgram(std::string_view name);

class Daemon {
public:
    // Starts the program with its stdout and stderr in a temporary file, these variables
    // added to its environment. Fails the test (with the reason) when the program cannot be
    // found or started.
    Daemon(std::string_view program, std::vector<std::string> args,
           const std::vector<std::pair<std::string, std::string>>& env = {});
    ~Daemon();
    Daemon(const Daemon&) = delete;
    Daemon& operator=(const Daemon&) = delete;

    bool Running() const { return pid_ > 0; }
    // Reaps the program when it has ended by itself (a daemon that cannot bind its port
    // exits); true once it has.
    bool Exited();
    // Whether this program itself, not another one, holds a socket bound to 127.0.0.1:port
    // (listening, for SOCK_STREAM).
    bool Listens(int port, int socketType) const;
    // Polls until the program listens on the port; false at once when it ends first.
    bool WaitUntilListening(int port, int socketType, int waitMs = 10000);
    // Polls until the program holds no TCP connection accepted on the port. rigctld may
    // reset or close a connection that arrives while it is ending another client's session;
    // a test that has just left one waits for this before connecting afresh.
    bool WaitUntilSessionsEnd(int port, int waitMs = 10000) const;
    void Kill();    // SIGKILL and reaped
    void Stop();    // SIGTERM, and reaped once it has ended (SIGKILL after 5 s)
    void Pause();   // SIGSTOP, returning once it has stopped
    void Resume();  // SIGCONT, returning once it runs again

    std::string Output() const;
    // Polls the output until text appears or waitMs passes.
    bool WaitForOutput(std::string_view text, int waitMs = 5000) const;

private:
    // Whether one of the program's file descriptors is one of these sockets.
    bool Holds(const std::set<unsigned long>& inodes) const;

    pid_t pid_ = -1;
    std::string outputPath_;
};

// Runs a program found by FindProgram to its end; its exit code, -1 when it could not run.
int RunToEnd(std::string_view program, std::vector<std::string> args);

// Starts a daemon, given the arguments for a port, again and again until it is the one
// listening on that port (another test's daemon, or one still shutting down, may hold it
// for a while). Fails the test when it never is within waitMs.
std::unique_ptr<Daemon> StartOnPort(std::string_view program, const std::vector<std::string>& args, int port,
                                    int socketType, int waitMs = 20000);

struct DaemonOnPort {
    int port = 0;
    std::unique_ptr<Daemon> daemon;
};

// Starts a daemon on a free loopback port, taking another port when someone else has
// bound the chosen one first. Fails the test when no attempt gets a listening daemon.
DaemonOnPort StartOnFreePort(std::string_view program, const std::function<std::vector<std::string>(int)>& argsFor,
                             int socketType);

// Runs rigctl on the network radio at 127.0.0.1:port, as another program on the same radio
// would. A slowed rigctld can make it give up, so a request that is safe to repeat is tried
// up to attempts times while rigctl fails; rigctl's last exit code.
int RunRigctl(int port, const std::vector<std::string>& command, int attempts = 3);

// Sleeps a short while; the polling helpers' step.
void ShortPause();

}  // namespace talven::testing
