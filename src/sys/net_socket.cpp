// Non-blocking socket calls behind the Socket owner.
#include "sys/net_socket.h"

#include <algorithm>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace talven {

Socket::~Socket() { Close(); }

// The source is left at -1, so its destructor closes nothing and the descriptor keeps one owner.
Socket::Socket(Socket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

Socket& Socket::operator=(Socket&& other) noexcept {
    // Without this test a self-move would close the descriptor and leave the socket empty.
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void Socket::Close() {
    // fd_ becomes -1 before the close runs, so a second Close does nothing and cannot hit a number
    // the system has since given to another file.
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

namespace {

OpenResult OpenConnected(const NetAddress& to, int type, bool broadcast = false) {
    OpenResult r;
    r.socket = Socket(::socket(to.storage.ss_family, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!r.socket.IsOpen()) {
        r.err = errno;
        return r;
    }
    const int on = 1;
    if (broadcast && ::setsockopt(r.socket.Fd(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
        // errno is copied before Close, whose own system call may overwrite it.
        r.err = errno;
        r.socket.Close();
        return r;
    }
    if (::connect(r.socket.Fd(), reinterpret_cast<const sockaddr*>(&to.storage), to.length) == 0) return r;
    // The handshake goes on in the background: the socket stays open and err stays 0, so
    // inProgress alone tells this from a finished connection.
    if (errno == EINPROGRESS) {
        r.inProgress = true;
        return r;
    }
    r.err = errno;
    r.socket.Close();
    return r;
}

bool WouldBlock(int err) { return err == EAGAIN || err == EWOULDBLOCK || err == EINTR; }

}  // namespace

OpenResult StartTcpConnection(const NetAddress& to) { return OpenConnected(to, SOCK_STREAM); }

OpenResult OpenConnectedUdp(const NetAddress& to) { return OpenConnected(to, SOCK_DGRAM); }

OpenResult OpenBroadcastUdp(const NetAddress& to) { return OpenConnected(to, SOCK_DGRAM, true); }

SocketOpener TcpOpener(NetAddress to) {
    // The closure owns its copy of the address, so it can be called again, each call opening a new
    // socket.
    return [to = std::move(to)] { return StartTcpConnection(to); };
}

SocketOpener UdpOpener(NetAddress to) {
    return [to = std::move(to)] { return OpenConnectedUdp(to); };
}

int ConnectionError(const Socket& s) {
    int err = 0;
    socklen_t length = sizeof err;
    // Reading SO_ERROR also clears it, so the outcome has to be kept from the first call.
    if (::getsockopt(s.Fd(), SOL_SOCKET, SO_ERROR, &err, &length) != 0) return errno;
    return err;
}

IoResult SendSome(const Socket& s, std::string_view bytes) {
    IoResult r;
    const ssize_t n = ::send(s.Fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0) {
        // This may be less than bytes.size(); the caller still holds the unsent rest.
        r.bytes = static_cast<std::size_t>(n);
    } else if (!WouldBlock(errno)) {
        r.err = errno;
    }
    return r;
}

IoResult ReadAvailable(const Socket& s, std::string& into, std::size_t maxBytes) {
    IoResult r;
    char chunk[4096];
    while (r.bytes < maxBytes) {
        // With maxBytes 5000 the first call asks for 4096 and, if that is filled, the next for
        // 904. Bytes appended before an end or error still count in r.bytes.
        const ssize_t n = ::recv(s.Fd(), chunk, std::min(sizeof chunk, maxBytes - r.bytes), MSG_DONTWAIT);
        if (n > 0) {
            into.append(chunk, static_cast<std::size_t>(n));
            r.bytes += static_cast<std::size_t>(n);
            continue;
        }
        if (n == 0) {
            r.closed = true;
        } else if (!WouldBlock(errno)) {
            r.err = errno;
        }
        return r;
    }
    return r;
}

IoResult ReadDatagram(const Socket& s, std::span<char> buffer) {
    IoResult r;
    // MSG_TRUNC returns the datagram's full length: 600 bytes into a 512-byte buffer give 600, so
    // compare with the buffer's size before using them. Zero is an empty datagram, not a close.
    const ssize_t n = ::recv(s.Fd(), buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC);
    if (n >= 0) {
        r.bytes = static_cast<std::size_t>(n);
    } else if (WouldBlock(errno)) {
        r.nothing = true;
    } else {
        r.err = errno;
    }
    return r;
}

}  // namespace talven
