// rigctld and cwdaemon as the tests stand in for them: each on a socket pair whose other
// end a client takes for its connection, living on the headless console's virtual clock,
// so that a radio can be frozen for a minute or a keyer flood the program in milliseconds.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <vector>

#include "console/headless_console.h"
#include "sys/net_socket.h"

namespace talven::testing {

// The far end of a connection, shared by the two fakes.
class FakePeer : public VirtualPeer {
public:
    // Opens a connection as a client's connect would; while not listening, the connection
    // is refused.
    SocketOpener Opener();
    // The connection is cut and no new one is taken (a killed daemon), or taken again.
    void Kill();
    void Restart() { listening_ = true; }
    // Stopped, nothing is read or answered; the connection stays open.
    void Pause() { frozen_ = true; }
    void Resume() { frozen_ = false; }
    bool Frozen() const { return frozen_; }
    // The client has closed the connection, and the peer has seen it.
    bool WaitUntilSessionsEnd(int = 0);
    bool Connected() const { return end_.IsOpen(); }
    int Connections() const { return connections_; }
    // Floods the client with what the daemon never sends, as much as the socket takes at
    // each moment served, until told to stop.
    void Flood(bool on) { flooding_ = on; }
    // Bytes the flood has put on the connection.
    std::size_t FloodedBytes() const { return flooded_; }

    Moment NextDeadline() const override;

protected:
    explicit FakePeer(int socketType) : socketType_(socketType) {}
    // Sends a message of a few bytes, which the socket always has room for; a far end
    // that is gone ends the connection.
    void Send(std::string_view bytes);
    // Sends flood pieces while the socket takes them.
    void FloodOnce(std::string_view piece);
    void Disconnect() { end_.Close(); }

    Socket end_;
    Moment now_{};

private:
    int socketType_;
    bool listening_ = true;
    bool frozen_ = false;
    bool flooding_ = false;
    int connections_ = 0;
    std::size_t flooded_ = 0;
};

// rigctld with one radio behind it, answering the extended protocol's requests at once.
class FakeRigctld final : public FakePeer {
public:
    FakeRigctld() : FakePeer(SOCK_STREAM) {}
    void Serve(Moment now) override;
    // The next request is read and never answered, as by a radio that missed it.
    void LoseNextAnswer() { loseNext_ = true; }

    long long hz = 145'000'000;
    std::string mode = "FM";
    // When set, the frequency as the answer writes it instead of hz's digits.
    std::string hzText;
    // Off: a rigctld older than get_vfo_info. The report get_vfo_info ends with: a radio
    // whose backend cannot answer it reports an error.
    bool knowsVfoInfo = true;
    int vfoInfoReport = 0;
    std::vector<std::string> requests;  // each request line as it came
    std::vector<std::string> morse;     // what send_morse was given

private:
    void Answer(std::string_view request);
    std::string FrequencyText() const;
    std::string unread_;
    bool loseNext_ = false;
};

// cwdaemon keying nothing: it takes text, speed and abort requests, and answers each echo
// request once the text before it would have been keyed at its speed.
class FakeCwdaemon final : public FakePeer {
public:
    FakeCwdaemon() : FakePeer(SOCK_DGRAM) {}
    void Serve(Moment now) override;
    Moment NextDeadline() const override;

    int wpm = 24;                    // cwdaemon's own start speed
    std::vector<std::string> texts;  // each text datagram
    int aborts = 0;

    // What it was asked, in the words of cwdaemon's own debug output.
    std::string Output() const;
    // Serves the requests that have come, then looks for text in the output.
    bool WaitForOutput(std::string_view text);

private:
    struct Echo {
        std::string reply;
        Moment due;
    };
    void Take(std::string_view datagram);
    Moment busyUntil_{};
    std::vector<Echo> echoes_;
    std::string output_;
};

// A client and its fake on one virtual clock, turned as the main loop's wait turns them:
// the fake served, the client handed what was found on its socket and its timers, and the
// clock moved to the earlier of their deadlines when nothing is ready.
class VirtualLoop {
public:
    Moment Now() const { return now_; }
    void Skip(Span span) { now_ += span; }

    template <class Client>
    void Turn(Client& client, VirtualPeer& peer) {
        peer.Serve(now_);
        WatchedFd found{client.Fd(), client.Wants()};
        if (PollWatched(std::span(&found, 1), 0) > 0) {
            client.OnReady(found, now_);
        } else {
            const Moment next = std::min({client.NextDeadline(), peer.NextDeadline(), now_ + kLongestTurn});
            now_ = std::max(now_, next);
        }
        if (client.NextDeadline() <= now_) client.OnTimer(now_);
    }

    // Turns until done() holds or the wait has passed on the virtual clock; done()'s last word.
    template <class Client, class Done>
    bool TurnUntil(Client& client, VirtualPeer& peer, Done done, Span wait = Span(5000)) {
        const Moment end = now_ + wait;
        while (!done() && now_ < end) Turn(client, peer);
        return done();
    }

private:
    static constexpr Span kLongestTurn{100};
    Moment now_ = MomentAtMs(1'000'000);
};

// Resident memory of this process now, in kB (VmRSS).
long ResidentKb();

}  // namespace talven::testing
