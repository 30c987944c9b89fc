// The keyer reached through cwdaemon's UDP protocol: text datagrams are sent as CW, ESC 2
// sets the speed, ESC 4 aborts, and an ESC h echo tells when the queued text has gone out.
#pragma once

#include <limits>
#include <string>

#include "station/morse_keyer.h"
#include "station/radio.h"
#include "sys/net_address.h"
#include "sys/net_socket.h"

namespace talven {

// Driven by the main loop like the rig client: poll Fd() for WantedEvents(), and call
// OnTimer by NextDeadlineMs(). UDP has no connection; cwdaemon is known to answer by its
// echo, and known not to by a missing echo or by the refusal the connected socket reports.
class KeyerClient final : public MorseKeyer, public Polled {
public:
    static constexpr long long kNoDeadline = std::numeric_limits<long long>::max();
    explicit KeyerClient(NetAddress address, int speedWpm = kStartSpeedWpm);

    int Fd() const override { return socket_.Fd(); }  // -1 until the first request
    short WantedEvents() const override;
    void OnReady(short revents, long long nowMs) override;
    void OnTimer(long long nowMs) override;
    long long NextDeadlineMs() const override { return sending_ ? echoDeadlineMs_ : kNoDeadline; }

    bool Send(std::string_view text, long long nowMs) override;
    void Abort(long long nowMs) override;
    bool ChangeSpeed(int steps, long long nowMs) override;
    int SpeedWpm() const override { return speedWpm_; }
    bool Sending() const override { return sending_; }
    std::string_view TextBeingSent() const override { return text_; }
    bool Answering() const override { return problem_.empty(); }
    const std::string& Problem() const { return problem_; }  // why not answering

private:
    bool EnsureSocket();
    bool SendDatagram(std::string_view bytes);
    void EndSending();
    void ReadEchoes();
    long long EchoWaitMs(std::size_t characters) const;

    NetAddress address_;
    Socket socket_;
    int speedWpm_;
    bool sending_ = false;
    std::string text_;
    unsigned echoNumber_ = 0;  // each echo asked for is told from a late one by its number
    long long echoDeadlineMs_ = 0;
    std::string arrived_;
    std::string problem_;
};

}  // namespace talven
