// Starting rigctld for the bench and standing in for cwdaemon.
#include "station_peers.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "proc_stats.h"

namespace bench {
namespace {

// Supplies the radio and keyer ends of the program's connections, on loopback ports the kernel
// picks. Rigctld forks the real daemon and waits until it accepts a connection, while KeyerSocket
// receives in the caller's thread and remembers the last sender for its replies.
// StreamingRadioPeer and FloodingKeyerPeer each send from a thread until stop_ is set.
// Constructors report failure through ok() instead of throwing, so ask it before using the
// address.
sockaddr_in Loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// Binds a socket of the type to a port the kernel picks; gives the port, 0 on failure.
int BindAnyPort(int fd) {
    sockaddr_in a = Loopback(0);
    socklen_t length = sizeof a;
    // Binding to port 0 lets the kernel choose; getsockname then tells which port it chose.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) != 0)
        return 0;
    return ntohs(a.sin_port);
}

int FreeTcpPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int port = fd >= 0 ? BindAnyPort(fd) : 0;
    // Closing frees the port again, so that rigctld can bind it.
    if (fd >= 0) ::close(fd);
    return port;
}

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(std::string(path ? path : "") + ":/usr/sbin:/usr/local/sbin:/sbin");
    std::string folder;
    // Folders are tried in order, the sbin ones last. Empty PATH entries are skipped, and an empty
    // result means the program was not found.
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && ::access((folder + "/" + name).c_str(), X_OK) == 0) return folder + "/" + name;
    return {};
}

bool Accepting(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in a = Loopback(port);
    // The connection is a mere probe and is closed at once.
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return connected;
}

}  // namespace

Rigctld::Rigctld() {
    const std::string path = FindProgram("rigctld");
    if (path.empty()) {
        problem_ = "rigctld is not installed";
        return;
    }
    // Another program may take a free port before rigctld binds it; a second port then.
    for (int attempt = 0; attempt < 3 && pid_ < 0; ++attempt) {
        port_ = FreeTcpPort();
        const std::string port = std::to_string(port_);
        // Read before the fork, so the child can compare it with its parent afterwards.
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // If the bench died before prctl took effect, no death signal would come; a changed
            // parent shows that, and the child quits.
            if (::getppid() != parent) ::_exit(1);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            std::vector<std::string> args = {path, "-m", "1", "-T", "127.0.0.1", "-t", port};
            std::vector<char*> argv;
            // The pointers lead into args, which must outlive them until execv; the list has to
            // end in a null pointer.
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(path.c_str(), argv.data());
            ::_exit(127);
        }
        if (pid_ < 0) {
            problem_ = std::string("cannot start rigctld: ") + std::strerror(errno);
            // A failed fork is not tried again, and pid_ stays -1, so Stop has nothing to do.
            return;
        }
        // Tries a connection every 10 ms; the wait also ends early when the child has exited.
        const std::int64_t deadline = NowNs() + 5'000'000'000;
        while (!Accepting(port_) && NowNs() < deadline && ::waitpid(pid_, nullptr, WNOHANG) == 0) ::usleep(10'000);
        if (Accepting(port_)) return;
        // Sets pid_ back to -1, which the loop requires for another attempt.
        Stop();
    }
    problem_ = "rigctld did not accept connections within 5 s";
}

Rigctld::~Rigctld() { Stop(); }

void Rigctld::Freeze() {
    // The guard matters: kill with -1 would signal every process the bench may signal.
    if (pid_ > 0) ::kill(pid_, SIGSTOP);
}

void Rigctld::Thaw() {
    if (pid_ > 0) ::kill(pid_, SIGCONT);
}

void Rigctld::Stop() {
    // Makes a second call harmless, such as the destructor's after an explicit Stop.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

KeyerSocket::KeyerSocket() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    port_ = BindAnyPort(fd_);
    if (port_ == 0) {
        ::close(fd_);
        // Marks the socket as failed for ok() and keeps the destructor from closing it twice.
        fd_ = -1;
    }
}

KeyerSocket::~KeyerSocket() {
    if (fd_ >= 0) ::close(fd_);
}

bool KeyerSocket::Receive(int timeout_ms, std::string& datagram, std::int64_t& arrived_ns) {
    const std::int64_t deadline = NowNs() + std::int64_t{timeout_ms} * 1'000'000;
    for (;;) {
        // Worked out anew on each pass, so repeated waits together stay within timeout_ms. Once it
        // is used up, poll still looks once without waiting and takes a datagram that is already
        // there.
        const std::int64_t left = (deadline - NowNs()) / 1'000'000;
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left > 0 ? left : 0)) <= 0) return false;
        // Taken before the datagram is read, so copying it does not add to the arrival time.
        arrived_ns = NowNs();
        char buffer[2048];
        sockaddr_storage from{};
        socklen_t length = sizeof from;
        const ssize_t n =
            ::recvfrom(fd_, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &length);
        // poll can report a datagram that recvfrom then does not deliver; the wait goes on with
        // the time left.
        if (n < 0) {
            if (left <= 0) return false;
            continue;
        }
        peer_ = from;
        peer_length_ = length;
        have_peer_ = true;
        // A datagram longer than the buffer is cut to 2048 bytes.
        datagram.assign(buffer, static_cast<std::size_t>(n));
        return true;
    }
}

void KeyerSocket::AnswerEcho(const std::string& request) {
    // There is no address to answer before the first Receive has succeeded.
    if (!have_peer_ || request.size() < 2) return;
    const std::string reply = request.substr(1) + "\r\n";  // ESC h TOKEN -> h TOKEN CR LF
    ::sendto(fd_, reply.data(), reply.size(), 0, reinterpret_cast<const sockaddr*>(&peer_), peer_length_);
}

void KeyerSocket::Drain() {
    char buffer[2048];
    // Ends when nothing is waiting. An empty datagram gives 0 and is thrown away like the others;
    // peer_ stays as it was.
    while (::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT) >= 0) {}
}

StreamingRadioPeer::StreamingRadioPeer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) return;
    port_ = BindAnyPort(listener_);
    if (port_ == 0 || ::listen(listener_, 4) != 0) {
        ::close(listener_);
        listener_ = -1;
        return;
    }
    // Started last, when the listener is ready; after a failure above, thread_ is not joinable.
    thread_ = std::thread([this] { Stream(); });
}

StreamingRadioPeer::~StreamingRadioPeer() {
    stop_ = true;
    // The thread still uses the listener, so it must end before the socket is closed. Its polls
    // last at most 50 ms, so it notices stop_ soon.
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
}

void StreamingRadioPeer::Stream() {
    const std::string chunk(1 << 20, 'x');
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        // One connection is served at a time; others wait in the listen queue until it ends.
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++connections_;
        // Every piece of the chunk as soon as the connection has room, until the program
        // drops it.
        for (std::size_t at = 0; !stop_;) {
            pollfd out{fd, POLLOUT, 0};
            if (::poll(&out, 1, 50) <= 0) continue;
            // With MSG_NOSIGNAL a dropped connection gives an error here instead of a SIGPIPE that
            // would kill the bench.
            const ssize_t n = ::send(fd, chunk.data() + at, chunk.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
            // EAGAIN only means no room yet. Other errors end this connection, and the outer loop
            // accepts the next.
            if (n < 0 && errno != EAGAIN) break;
            if (n > 0) {
                sent_ += n;
                // Wraps at the end of the chunk: 1,048,000 plus 576 sent is 1,048,576, so at
                // returns to 0.
                at = (at + static_cast<std::size_t>(n)) % chunk.size();
            }
        }
        ::close(fd);
    }
}

FloodingKeyerPeer::FloodingKeyerPeer() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    port_ = BindAnyPort(fd_);
    if (port_ == 0) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    thread_ = std::thread([this] { Flood(); });
}

FloodingKeyerPeer::~FloodingKeyerPeer() {
    stop_ = true;
    // Joined before the close, because Flood sends and polls on fd_.
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
}

void FloodingKeyerPeer::Flood() {
    const std::string datagram(512, 'x');
    sockaddr_storage peer{};
    // Zero also stands for no sender yet.
    socklen_t peer_length = 0;
    while (!stop_) {
        char buffer[2048];
        sockaddr_storage from{};
        socklen_t length = sizeof from;
        // Whatever the program sends (the speed first, from each new socket) says where
        // it listens now.
        while (::recvfrom(fd_, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &length) >= 0) {
            peer = from;
            peer_length = length;
            // recvfrom overwrites length with the size of the address, so it is set back to the
            // full room before the next call.
            length = sizeof from;
        }
        if (peer_length == 0) {
            pollfd p{fd_, POLLIN, 0};
            ::poll(&p, 1, 50);
            continue;
        }
        if (::sendto(fd_, datagram.data(), datagram.size(), MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&peer),
                     peer_length) > 0) {
            ++sent_;
        } else {
            pollfd p{fd_, POLLIN, 0};  // refused or full: until the program sends again, or a moment
            ::poll(&p, 1, 5);
        }
    }
}

}  // namespace bench
