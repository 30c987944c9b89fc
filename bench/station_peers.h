// What the program talks to when the benchmark runs it with a radio and a keyer: hamlib's
// dummy radio behind a real rigctld on a loopback port, and a UDP socket of the bench's own
// standing in for cwdaemon, so the arrival of each datagram is seen where it lands.
//
// The test helpers start daemons too, but they report through the test framework, which
// the bench does not link; these are the few lines the bench needs without it.
#pragma once

#include <cstdint>
#include <string>
#include <sys/socket.h>
#include <sys/types.h>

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

}  // namespace bench
