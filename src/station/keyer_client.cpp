// The cwdaemon session's datagrams on a connected UDP socket.
#include "station/keyer_client.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

#include "station/morse_timing.h"

namespace talven {
namespace {

// While cwdaemon refuses, a speed request asks this often whether it is back: one that
// goes without a refusal until the next says it is, and sets a restarted one's speed.
constexpr long long kProbeMs = 250;

}  // namespace

KeyerClient::KeyerClient(NetAddress address, int speedWpm) : KeyerClient(UdpOpener(std::move(address)), speedWpm) {}

KeyerClient::KeyerClient(SocketOpener open, int speedWpm) : open_(std::move(open)), session_(speedWpm) {}

Interest KeyerClient::Wants() const { return socket_.IsOpen() ? Interest::Read : Interest::None; }

long long KeyerClient::NextDeadlineMs() const {
    return std::min(session_.EchoDeadlineMs(), probing_ ? probeDueMs_ : kNoDeadline);
}

void KeyerClient::OnReady(const WatchedFd& found, long long nowMs) {
    if (socket_.IsOpen() && found.readable) ReadReplies(nowMs);
}

void KeyerClient::OnTimer(long long nowMs) {
    if (session_.Sending() && nowMs >= session_.EchoDeadlineMs()) {
        EndSending(KeyerReport::Kind::Lost, nowMs);
        problem_ = "cwdaemon did not report the end of sending";
    }
    if (probing_ && nowMs >= probeDueMs_) Probe(nowMs);
}

bool KeyerClient::Send(std::string_view text, long long nowMs) {
    if (text.empty() || !SendDatagram(text, nowMs)) return false;
    // A refused echo request means a refused text too: the refusal is the answer to the
    // datagram before it, which cwdaemon was not there to take.
    if (!SendDatagram(session_.EchoRequest(), nowMs)) return false;
    // Text given up for lost may still be keyed before it.
    session_.TextQueued(text, nowMs + owedMs_);
    return true;
}

void KeyerClient::Abort(long long nowMs) {
    // cwdaemon sends no echo for text it dropped; the next number makes any late one stale.
    SendDatagram(CwdaemonSession::AbortRequest(), nowMs);
    owedMs_ = 0;
    if (session_.Sending()) reports_.Add(KeyerReport::Kind::Aborted, nowMs);
    session_.Aborted();
}

bool KeyerClient::ChangeSpeed(int steps, long long nowMs) {
    const int next = SteppedSpeedWpm(session_.SpeedWpm(), steps);
    if (next == session_.SpeedWpm() || !SendDatagram(CwdaemonSession::SpeedRequest(next), nowMs)) return false;
    session_.SpeedSet(next);
    return true;
}

bool KeyerClient::EnsureSocket() {
    if (socket_.IsOpen()) return true;
    OpenResult opened = open_();
    if (opened.err != 0) {
        if (!probing_) problem_ = std::strerror(opened.err);
        return false;
    }
    socket_ = std::move(opened.socket);
    session_.ForgetUnreadable();
    // cwdaemon may have been started at another speed, or restarted since.
    // A refusal shows at the next request.
    SendSome(socket_, CwdaemonSession::SpeedRequest(session_.SpeedWpm()));
    return true;
}

bool KeyerClient::SendDatagram(std::string_view bytes, long long nowMs) {
    if (!EnsureSocket()) return false;
    const IoResult sent = SendSome(socket_, bytes);
    if (sent.err != 0) {
        Fail(sent.err, nowMs);
        return false;
    }
    return sent.bytes == bytes.size();
}

void KeyerClient::Fail(int err, long long nowMs) {
    probing_ = true;
    problem_ = err == ECONNREFUSED ? "cwdaemon is not listening" : std::strerror(err);
    garbled_ = false;
    probeSent_ = false;
    probeDueMs_ = nowMs + kProbeMs;
    // The probes ask on a socket of their own: a peer that went away may come back at the
    // same address under a new connection.
    socket_.Close();
    EndSending(KeyerReport::Kind::Lost, nowMs);
}

void KeyerClient::Probe(long long nowMs) {
    if (probeSent_) {
        // No refusal came back for the last one: a cwdaemon listens on the port again.
        Answered();
        return;
    }
    probeDueMs_ = nowMs + kProbeMs;
    if (!EnsureSocket()) return;
    const IoResult sent = SendSome(socket_, CwdaemonSession::SpeedRequest(session_.SpeedWpm()));
    if (sent.err != 0) {
        Fail(sent.err, nowMs);
        return;
    }
    probeSent_ = true;
}

void KeyerClient::Answered() {
    owedMs_ = 0;
    problem_.clear();
    garbled_ = false;
    probing_ = false;
}

void KeyerClient::EndSending(KeyerReport::Kind kind, long long nowMs) {
    // A cwdaemon that only stalled still keys text given up for lost once it goes on.
    if (kind == KeyerReport::Kind::Lost) owedMs_ += MorseDurationMs(session_.TextBeingSent(), session_.SpeedWpm());
    if (session_.Sending()) reports_.Add(kind, nowMs);
    session_.EndSending();
}

void KeyerClient::ReadReplies(long long nowMs) {
    // Room for the longest reply and a byte more, which tells a longer datagram.
    std::array<char, CwdaemonSession::kMaxReplyBytes + 1> buffer{};
    for (int i = 0; i < kDatagramsPerWake; ++i) {
        const IoResult read = ReadDatagram(socket_, buffer);
        if (read.nothing) return;
        if (read.err != 0) {
            Fail(read.err, nowMs);
            return;
        }
        const std::string_view datagram(buffer.data(), std::min(read.bytes, buffer.size()));
        const bool ending = session_.Sending();
        switch (session_.Take(datagram)) {
            case CwdaemonSession::Reply::EndOfSending:
                if (ending) reports_.Add(KeyerReport::Kind::Sent, nowMs);
                Answered();
                break;
            // A late echo is an answer all the same: cwdaemon is there again.
            case CwdaemonSession::Reply::Stale: Answered(); break;
            case CwdaemonSession::Reply::Unreadable: break;
        }
        if (session_.Garbled()) {
            // Whatever it is, it floods us with what cwdaemon never sends: the socket is
            // dropped, so that the flood costs nothing until the next request opens another.
            socket_.Close();
            EndSending(KeyerReport::Kind::Lost, nowMs);
            problem_ = "the keyer's peer sends what cwdaemon never does";
            garbled_ = true;
            return;
        }
    }
}

}  // namespace talven
