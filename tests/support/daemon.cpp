// Starting, pausing and stopping the daemons the station tests talk to.
#include "support/daemon.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <set>
#include <signal.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace talven::testing {
namespace {

// Both byte-order conversions matter: bind() reads the port and the address in network order, so
// port 8080 (0x1F90) must lie in memory as 1F 90 on any machine.
sockaddr_in Loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

bool IsExecutable(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

// The lowest port the kernel hands out for outgoing connections and bind(0); a port taken
// from that range can be grabbed by any connect() on the machine between the test choosing
// it and the daemon binding it, and a client connecting to it may even meet itself.
int EphemeralLow() {
    // When the range cannot be read, Linux's usual lower bound of 32768 is taken, so the search
    // still has a sensible ceiling.
    std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
    int low = 0;
    if (!(range >> low)) low = 32768;
    return low;
}

// Tries a real bind and gives the socket up again. SO_REUSEADDR is left unset, so a TCP port still
// held by a connection in TIME_WAIT counts as taken too.
bool Bindable(int port, int socketType) {
    const int fd = ::socket(AF_INET, socketType, 0);
    if (fd < 0) return false;
    const sockaddr_in a = Loopback(port);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return bound;
}

// The inodes of the sockets bound to 127.0.0.1:port; for TCP the listening ones, or with
// sessions the connections accepted on it.
std::set<unsigned long> LoopbackSocketInodes(int port, int socketType, bool sessions = false) {
    // The kernel's socket tables list every IPv4 socket in this network namespace, whoever owns
    // it. Holds then narrows the inodes found here down to one process.
    std::ifstream table(socketType == SOCK_STREAM ? "/proc/net/tcp" : "/proc/net/udp");
    std::set<unsigned long> inodes;
    std::string line;
    std::getline(table, line);  // the heading
    while (std::getline(table, line)) {
        unsigned address = 0, localPort = 0, state = 0;
        unsigned long inode = 0;
        // The starred fields are read but not counted, so a well-formed row gives exactly four
        // values: address, port, state and inode.
        if (std::sscanf(line.c_str(), " %*u: %8X:%4X %*8X:%*4X %2X %*X:%*X %*X:%*X %*X %*u %*d %lu", &address,
                        &localPort, &state, &inode) != 4) {
            continue;
        }
        constexpr unsigned kListen = 0x0A;
        const bool ours = ntohl(address) == INADDR_LOOPBACK || address == 0;
        // For TCP the comparison keeps listening rows when sessions is false and every other state
        // when it is true. For UDP the state is ignored, as such sockets never listen.
        if (ours && static_cast<int>(localPort) == port &&
            (socketType != SOCK_STREAM || (state == kListen) != sessions)) {
            inodes.insert(inode);
        }
    }
    return inodes;
}

}  // namespace

int FreeLoopbackPort(int socketType) {
    // Below the ephemeral range, above the ports of the machine's own services.
    const int high = EphemeralLow();
    // With the usual 32768 the search covers 22768 to 32767. A range that starts at 1024 or lower
    // leaves no span, and the function returns 0.
    const int low = high > 11024 ? high - 10000 : 1024;
    const int span = high - low;
    // Set once per process, then moved on by every call, so a port just handed out is not offered
    // again until the search wraps round. With a span of 10000, process 4321 starts at 321 * 10 =
    // 3210, which is port 25978. Being atomic, it gives threads different candidates.
    static std::atomic<int> next{static_cast<int>(::getpid() % 1000) * (span / 1000)};
    for (int tried = 0; tried < span; ++tried) {
        const int port = low + next++ % span;
        if (Bindable(port, socketType)) return port;
    }
    return 0;
}

// Folders are tried in order and the first match wins, so PATH goes before the sbin folders, which
// an ordinary user's PATH often lacks. Empty entries are skipped, where a shell would take them as
// the current folder.
std::string FindProgram(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    folders += ":/usr/sbin:/usr/local/sbin:/sbin";
    std::stringstream list(folders);
    std::string folder;
    while (std::getline(list, folder, ':')) {
        if (folder.empty()) continue;
        const std::string candidate = folder + "/" + std::string(name);
        if (IsExecutable(candidate)) return candidate;
    }
    return {};
}

// On an early return pid_ stays -1, so the object can still be used: Running is false, Exited is
// true and the signalling methods do nothing.
Daemon::Daemon(std::string_view program, std::vector<std::string> args,
               const std::vector<std::pair<std::string, std::string>>& env) {
    const std::string path = FindProgram(program);
    if (path.empty()) {
        ADD_FAILURE() << program << " is not installed (make test installs it)";
        return;
    }
    char outputTemplate[] = "/tmp/talven-daemon-XXXXXX";
    const int out = ::mkstemp(outputTemplate);
    if (out < 0) {
        ADD_FAILURE() << "no temporary file for " << program << "'s output";
        return;
    }
    outputPath_ = outputTemplate;
    // These pointers borrow from path and args, so neither may change or go away before the exec.
    // Taking args by value gives writable strings that belong to this call.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The environment is made before the fork: the child of a process with threads calls
    // nothing that may take a lock before it runs the program.
    std::vector<std::string> variables;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view variable(*e);
        // The "=" keeps a name from matching a longer one: setting HOME must not drop HOMEDIR. An
        // inherited variable that env sets again is left out, so the program never sees two values
        // for one name.
        const auto named = [&](const auto& set) { return variable.starts_with(set.first + "="); };
        if (std::none_of(env.begin(), env.end(), named)) variables.emplace_back(variable);
    }
    for (const auto& [name, value] : env) variables.push_back(name + "=" + value);
    // Collected only once variables is complete, since a later push_back could move the strings
    // and leave these pointers dangling.
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    pid_ = ::fork();
    // In the child a failed exec ends with _exit, which skips the exit handlers and stdio buffers
    // copied from the test. The parent learns of it only as a program that ended, through Exited.
    if (pid_ == 0) {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, STDIN_FILENO);
        ::execve(path.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out);
    if (pid_ < 0) ADD_FAILURE() << "cannot start " << program;
}

Daemon::~Daemon() {
    Kill();
    if (!outputPath_.empty()) ::unlink(outputPath_.c_str());
}

// The guard is vital: kill() with pid -1 signals every process it may reach, and with 0 the whole
// process group. pid_ is cleared after the reaping because the kernel may then give the number to
// another process.
void Daemon::Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

void Daemon::Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // Up to 500 polls of 10 ms each. A paused daemon cannot act on SIGTERM until it is resumed, so
    // stopping one takes the full five seconds and ends in Kill.
    for (int waited = 0; waited < 5000; waited += 10) {
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Kill();
}

bool Daemon::Exited() {
    if (pid_ <= 0) return true;
    if (::waitpid(pid_, nullptr, WNOHANG) != pid_) return false;
    pid_ = -1;
    return true;
}

// Each open socket appears in the process's fd folder as a link such as "socket:[12345]", the
// number being the inode from the kernel's table. A descriptor closed between listing and reading
// gives an error and is passed over. Sockets held only by a child of the program are not seen.
bool Daemon::Holds(const std::set<unsigned long>& inodes) const {
    if (pid_ <= 0 || inodes.empty()) return false;
    std::error_code error;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/fd", error)) {
        const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
        unsigned long inode = 0;
        if (!error && std::sscanf(target.c_str(), "socket:[%lu]", &inode) == 1 && inodes.count(inode)) return true;
    }
    return false;
}

bool Daemon::Listens(int port, int socketType) const { return Holds(LoopbackSocketInodes(port, socketType)); }

// Also true at once when the program has ended, since Holds then finds nothing.
bool Daemon::WaitUntilSessionsEnd(int port, int waitMs) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (Holds(LoopbackSocketInodes(port, SOCK_STREAM, true))) {
        if (std::chrono::steady_clock::now() >= end) return false;
        ShortPause();
    }
    return true;
}

// Looks before it checks the time, so a waitMs of 0 still gets one look; StartOnPort relies on
// this when its time has run out. The last look catches a daemon that began to listen during the
// final pause.
bool Daemon::WaitUntilListening(int port, int socketType, int waitMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    do {
        if (Listens(port, socketType)) return true;
        if (Exited()) return false;
        ShortPause();
    } while (std::chrono::steady_clock::now() < end);
    return Listens(port, socketType);
}

// A signal lands when the kernel gets round to it; until the stop is reported the daemon
// may still answer, and a test of a frozen daemon would be testing a live one.
void Daemon::Pause() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGSTOP);
    // WUNTRACED makes waitpid return when the child stops; without it the call would block until
    // the daemon ended.
    int status = 0;
    ::waitpid(pid_, &status, WUNTRACED);
}

void Daemon::Resume() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGCONT);
    int status = 0;
    ::waitpid(pid_, &status, WCONTINUED);
}

// Reads the whole file afresh on each call. It works after the program has ended too, as the file
// is removed only by the destructor.
std::string Daemon::Output() const {
    std::ifstream in(outputPath_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Searches from the start of the output, so text printed before the call matches at once. It does
// not notice the program ending and then waits out waitMs.
bool Daemon::WaitForOutput(std::string_view text, int waitMs) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    do {
        if (Output().find(text) != std::string::npos) return true;
        ShortPause();
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

std::unique_ptr<Daemon> StartOnPort(std::string_view program, const std::vector<std::string>& args, int port,
                                    int socketType, int waitMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    std::string outputs;
    for (;;) {
        auto daemon = std::make_unique<Daemon>(program, args);
        // Each start gets only what is left of the whole wait: with 20000 ms, a first start that
        // fails after 300 ms and the pause below leave about 19600 for the second.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (daemon->WaitUntilListening(port, socketType, static_cast<int>(std::max<long long>(left.count(), 0)))) {
            return daemon;
        }
        outputs += daemon->Output();
        // A missing program has already failed the test in the constructor, and no retry would
        // help. The caller gets a daemon that is not running, not a null pointer.
        if (FindProgram(program).empty()) return daemon;
        if (std::chrono::steady_clock::now() >= end) {
            ADD_FAILURE() << program << " never came to listen on port " << port << ": " << outputs;
            return daemon;
        }
        // Someone else holds the port for now; the next start may find it free.
        daemon.reset();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

DaemonOnPort StartOnFreePort(std::string_view program, const std::function<std::vector<std::string>(int)>& argsFor,
                             int socketType) {
    constexpr int kAttempts = 10;
    std::string outputs;
    DaemonOnPort started;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        started.port = FreeLoopbackPort(socketType);
        // The arguments are built anew because each attempt has another port. The assignment also
        // destroys, and so kills, the daemon of the attempt before. One that exits on a failed
        // bind costs little time, while one that runs without listening costs the full default
        // wait.
        started.daemon = std::make_unique<Daemon>(program, argsFor(started.port));
        if (started.daemon->WaitUntilListening(started.port, socketType)) return started;
        if (FindProgram(program).empty()) return started;
        outputs += started.daemon->Output();
    }
    ADD_FAILURE() << program << " came to listen on none of " << kAttempts << " ports: " << outputs;
    return started;
}

int RunRigctl(int port, const std::vector<std::string>& command, int attempts) {
    // Model 2 is Hamlib's network client, which passes its commands on to a rigctld at the address
    // given with -r.
    std::vector<std::string> args = {"-m", "2", "-r", "127.0.0.1:" + std::to_string(port)};
    args.insert(args.end(), command.begin(), command.end());
    int code = -1;
    for (int attempt = 0; attempt < attempts && code != 0; ++attempt) code = RunToEnd("rigctl", args);
    return code;
}

void ShortPause() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

// Waits without a time limit, and the program writes to the test's own stdout and stderr. A failed
// exec shows as 127.
int RunToEnd(std::string_view program, std::vector<std::string> args) {
    const std::string path = FindProgram(program);
    if (path.empty()) return -1;
    args.insert(args.begin(), path);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A program ended by a signal has no exit code and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace talven::testing
