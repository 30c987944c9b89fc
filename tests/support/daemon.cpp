// Starting, pausing and stopping the daemons the station tests talk to.
#include "support/daemon.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace talven::testing {
namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

bool IsExecutable(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

}  // namespace

int FreeLoopbackPort(int socketType) {
    const int fd = ::socket(AF_INET, socketType, 0);
    sockaddr_in a = Loopback(0);
    socklen_t length = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) == 0) {
        port = ntohs(a.sin_port);
    }
    ::close(fd);
    return port;
}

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

Daemon::Daemon(std::string_view program, std::vector<std::string> args) {
    const std::string path = FindProgram(program);
    if (path.empty()) {
        ADD_FAILURE() << program << " is not installed (.ci/run installs it)";
        return;
    }
    char outputTemplate[] = "/tmp/talven-daemon-XXXXXX";
    const int out = ::mkstemp(outputTemplate);
    if (out < 0) {
        ADD_FAILURE() << "no temporary file for " << program << "'s output";
        return;
    }
    outputPath_ = outputTemplate;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, STDIN_FILENO);
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out);
    if (pid_ < 0) ADD_FAILURE() << "cannot start " << program;
}

Daemon::~Daemon() {
    Kill();
    if (!outputPath_.empty()) ::unlink(outputPath_.c_str());
}

void Daemon::Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

void Daemon::Pause() {
    if (pid_ > 0) ::kill(pid_, SIGSTOP);
}

void Daemon::Resume() {
    if (pid_ > 0) ::kill(pid_, SIGCONT);
}

std::string Daemon::Output() const {
    std::ifstream in(outputPath_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Daemon::WaitForOutput(std::string_view text, int waitMs) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    do {
        if (Output().find(text) != std::string::npos) return true;
        ShortPause();
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

bool WaitForTcpListener(int port, int waitMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    do {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in a = Loopback(port);
        const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
        if (connected) return true;
        ShortPause();
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

void ShortPause() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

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
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace talven::testing
