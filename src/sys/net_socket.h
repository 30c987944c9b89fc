// Non-blocking sockets to a daemon: a TCP connection that completes in the background, a
// connected UDP socket, sending that never raises SIGPIPE, and reading what has arrived, a
// bounded amount at a time.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "sys/net_address.h"

namespace talven {

// Owns one socket descriptor and closes it.
class Socket {
public:
    Socket() = default;
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket();
    Socket(Socket&& other) noexcept;
    Socket& operator=(Socket&& other) noexcept;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int Fd() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    void Close();

private:
    int fd_ = -1;
};

struct OpenResult {
    Socket socket;            // open unless err is set
    int err = 0;              // errno of the failure
    bool inProgress = false;  // TCP: the connection completes later, seen as writability
};

// How a client opens its socket: to the address the settings name, or, in tests, to a
// peer of the test's own.
using SocketOpener = std::function<OpenResult()>;

// Starts a TCP connection; with inProgress, wait for writability and ask ConnectionError.
OpenResult StartTcpConnection(const NetAddress& to);

// A UDP socket connected to one peer, so that a refusal comes back as ECONNREFUSED.
OpenResult OpenConnectedUdp(const NetAddress& to);
// The same, allowed to send to a subnet's broadcast address as well.
OpenResult OpenBroadcastUdp(const NetAddress& to);

// Openers of the two kinds of connection to an address.
SocketOpener TcpOpener(NetAddress to);
SocketOpener UdpOpener(NetAddress to);

// The outcome of a connection started in the background: 0 once connected, else errno.
int ConnectionError(const Socket& s);

struct IoResult {
    std::size_t bytes = 0;  // sent or read; of a datagram, its whole length
    int err = 0;            // errno of a real failure (EAGAIN is no failure: bytes is 0)
    bool closed = false;    // reading: the peer closed the connection
    bool nothing = false;   // reading: nothing had arrived
};

// Sends what the socket takes at once, without waiting and without SIGPIPE.
IoResult SendSome(const Socket& s, std::string_view bytes);

// Appends what has arrived on a stream to into, without waiting, up to maxBytes: a peer
// that sends without end is read a piece at a time.
IoResult ReadAvailable(const Socket& s, std::string& into, std::size_t maxBytes);

// Reads the next datagram into buffer without waiting. A longer datagram is cut to the
// buffer, its whole length in bytes; nothing set when none had arrived.
IoResult ReadDatagram(const Socket& s, std::span<char> buffer);

}  // namespace talven
