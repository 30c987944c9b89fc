// What the program talks to when the benchmark runs it with a radio and a keyer: hamlib's
// dummy radio behind a real rigctld on a loopback port, and a UDP socket of the bench's own
// standing in for cwdaemon, so the arrival of each datagram is seen where it lands.
//
// The test helpers start daemons too, but they report through the test framework, which
// the bench does not link; these are the few lines the bench needs without it.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <sys/socket.h>
#include <sys/types.h>
#include <thread>

namespace bench {

// rigctld -m 1 on 127.0.0.1, on a port nothing listened on; killed with the bench at the
// latest (the kernel sends it SIGKILL when the bench ends).
class Rigctld {
public:
    Rigctld();
    ~Rigctld();
    Rigctld(const Rigctld&) = delete;
    Rigctld& operator=(const Rigctld&) = delete;

    // Started and accepting connections; else why not.
    bool ok() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    void Freeze();  // SIGSTOP: the connection stays, no answer comes
    void Thaw();    // SIGCONT
    void Stop();    // SIGKILL and reaped

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string problem_;
};

// A bound UDP socket on 127.0.0.1 that takes cwdaemon's requests.
class KeyerSocket {
public:
    KeyerSocket();
    ~KeyerSocket();
    KeyerSocket(const KeyerSocket&) = delete;
    KeyerSocket& operator=(const KeyerSocket&) = delete;

    bool ok() const { return fd_ >= 0; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

    // The next datagram within timeout_ms, and when it arrived; false on timeout.
    bool Receive(int timeout_ms, std::string& datagram, std::int64_t& arrived_ns);
    // Answers an echo request as cwdaemon does once the text before it has been sent.
    void AnswerEcho(const std::string& request);
    // Throws away whatever has arrived.
    void Drain();

private:
    int fd_ = -1;
    int port_ = 0;
    bool have_peer_ = false;
    sockaddr_storage peer_{};  // the last sender, where echoes go
    socklen_t peer_length_ = 0;
};

// Something at the radio's address that is no rigctld: it takes every connection and
// streams 1 MB chunks of bytes that are no answer into it, from a thread of its own, as
// fast as the connection takes them, until it is stopped.
class StreamingRadioPeer {
public:
    StreamingRadioPeer();
    ~StreamingRadioPeer();
    StreamingRadioPeer(const StreamingRadioPeer&) = delete;
    StreamingRadioPeer& operator=(const StreamingRadioPeer&) = delete;

    bool ok() const { return listener_ >= 0; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    long long sent_bytes() const { return sent_; }
    int connections() const { return connections_; }

private:
    void Stream();

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<long long> sent_{0};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

// Something at the keyer's address that is no cwdaemon: from a thread of its own it
// floods datagrams without a line end at whichever socket of the program last sent it
// one, until it is stopped.
class FloodingKeyerPeer {
public:
    FloodingKeyerPeer();
    ~FloodingKeyerPeer();
    FloodingKeyerPeer(const FloodingKeyerPeer&) = delete;
    FloodingKeyerPeer& operator=(const FloodingKeyerPeer&) = delete;

    bool ok() const { return fd_ >= 0; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    long long sent_datagrams() const { return sent_; }

private:
    void Flood();

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<long long> sent_{0};
    std::thread thread_;
};

}  // namespace bench
