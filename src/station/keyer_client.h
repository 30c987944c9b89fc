// The keyer reached through cwdaemon's UDP protocol: text datagrams are sent as CW, ESC 2
// sets the speed, ESC 4 aborts, and an ESC h echo tells when the queued text has gone out.
#pragma once

#include <string>

#include "station/cwdaemon_session.h"
#include "station/morse_keyer.h"
#include "station/radio.h"
#include "sys/net_address.h"
#include "sys/net_socket.h"

namespace talven {

// Driven by the main loop like the rig client: Fd() watched for Wants(), OnTimer called by
// NextDeadline(). UDP has no connection; cwdaemon is known to answer by its echo, and
// known not to by a missing echo or by the refusal the connected socket reports. The
// protocol is the session's; this holds the socket.
class KeyerClient final : public MorseKeyer, public Polled {
public:
    static constexpr Moment kNoDeadline = CwdaemonSession::kNoDeadline;
    // At most so many datagrams are read in one wake-up, so that a flooding peer leaves
    // the keys their turn.
    static constexpr int kDatagramsPerWake = 16;

    explicit KeyerClient(NetAddress address, int speedWpm = kStartSpeedWpm);
    // Opens its socket with open instead: a test's peer.
    KeyerClient(SocketOpener open, int speedWpm);

    int Fd() const override { return socket_.Fd(); }  // -1 until the first request
    Interest Wants() const override;
    void OnReady(const WatchedFd& found, Moment now) override;
    void OnTimer(Moment now) override;
    Moment NextDeadline() const override;

    bool Send(std::string_view text, Moment now) override;
    void Abort(Moment now) override;
    bool ChangeSpeed(int steps, Moment now) override;
    int SpeedWpm() const override { return session_.SpeedWpm(); }
    bool Sending() const override { return session_.Sending(); }
    std::string_view TextBeingSent() const override { return session_.TextBeingSent(); }
    bool Answering() const override { return problem_.empty(); }
    bool Garbled() const override { return garbled_; }
    std::optional<KeyerReport> TakeReport() override { return reports_.Take(); }
    const std::string& Problem() const { return problem_; }  // why not answering

private:
    bool EnsureSocket();
    bool SendDatagram(std::string_view bytes, Moment now);
    void ReadReplies(Moment now);
    // A request refused, or another error of the socket: whatever was being sent is lost.
    void Fail(int err, Moment now);
    // While cwdaemon refuses: asks again, or finds it back.
    void Probe(Moment now);
    void Answered();
    void EndSending(KeyerReport::Kind kind, Moment now);

    SocketOpener open_;
    Socket socket_;
    CwdaemonSession session_;
    std::string problem_;
    bool garbled_ = false;
    bool probing_ = false;  // the socket failed: probes ask whether cwdaemon is back
    bool probeSent_ = false;
    Moment probeDue_{};
    Span owed_{0};  // keying of text given up for lost, which a stalled cwdaemon still owes
    KeyerReports reports_;
};

}  // namespace talven
