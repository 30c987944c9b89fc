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
constexpr Span kProbe{250};

}  // namespace

KeyerClient::KeyerClient(NetAddress address, int speedWpm) : KeyerClient(UdpOpener(std::move(address)), speedWpm) {}

KeyerClient::KeyerClient(SocketOpener open, int speedWpm) : open_(std::move(open)), session_(speedWpm) {}

Interest KeyerClient::Wants() const { return socket_.IsOpen() ? Interest::Read : Interest::None; }

Moment KeyerClient::NextDeadline() const {
    return std::min(session_.EchoDeadline(), probing_ ? probeDue_ : kNoDeadline);
}

void KeyerClient::OnReady(const WatchedFd& found, Moment now) {
    if (socket_.IsOpen() && found.readable) ReadReplies(now);
}

void KeyerClient::OnTimer(Moment now) {
    if (session_.Sending() && now >= session_.EchoDeadline()) {
        EndSending(KeyerReport::Kind::Lost, now);
        problem_ = "cwdaemon did not report the end of sending";
    }
    if (probing_ && now >= probeDue_) Probe(now);
}

bool KeyerClient::Send(std::string_view text, Moment now) {
    if (text.empty() || !SendDatagram(text, now)) return false;
    // A refused echo request means a refused text too: the refusal is the answer to the
    // datagram before it, which cwdaemon was not there to take.
    if (!SendDatagram(session_.EchoRequest(), now)) return false;
    // Text given up for lost may still be keyed before it.
    session_.TextQueued(text, now + owed_);
    return true;
}

void KeyerClient::Abort(Moment now) {
    // cwdaemon sends no echo for text it dropped; the next number makes any late one stale.
    SendDatagram(CwdaemonSession::AbortRequest(), now);
    owed_ = Span(0);
    if (session_.Sending()) reports_.Add(KeyerReport::Kind::Aborted, now);
    session_.Aborted();
}

bool KeyerClient::ChangeSpeed(int steps, Moment now) {
    const int next = SteppedSpeedWpm(session_.SpeedWpm(), steps);
    if (next == session_.SpeedWpm() || !SendDatagram(CwdaemonSession::SpeedRequest(next), now)) return false;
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

bool KeyerClient::SendDatagram(std::string_view bytes, Moment now) {
    if (!EnsureSocket()) return false;
    const IoResult sent = SendSome(socket_, bytes);
    if (sent.err != 0) {
        Fail(sent.err, now);
        return false;
    }
    return sent.bytes == bytes.size();
}

void KeyerClient::Fail(int err, Moment now) {
    probing_ = true;
    problem_ = err == ECONNREFUSED ? "cwdaemon is not listening" : std::strerror(err);
    garbled_ = false;
    probeSent_ = false;
    probeDue_ = now + kProbe;
    // The probes ask on a socket of their own: a peer that went away may come back at the
    // same address under a new connection.
    socket_.Close();
    EndSending(KeyerReport::Kind::Lost, now);
}

void KeyerClient::Probe(Moment now) {
    if (probeSent_) {
        // No refusal came back for the last one: a cwdaemon listens on the port again.
        Answered();
        return;
    }
    probeDue_ = now + kProbe;
    if (!EnsureSocket()) return;
    const IoResult sent = SendSome(socket_, CwdaemonSession::SpeedRequest(session_.SpeedWpm()));
    if (sent.err != 0) {
        Fail(sent.err, now);
        return;
    }
    probeSent_ = true;
}

void KeyerClient::Answered() {
    owed_ = Span(0);
    problem_.clear();
    garbled_ = false;
    probing_ = false;
}

void KeyerClient::EndSending(KeyerReport::Kind kind, Moment now) {
    // A cwdaemon that only stalled still keys text given up for lost once it goes on.
    if (kind == KeyerReport::Kind::Lost) owed_ += MorseDuration(session_.TextBeingSent(), session_.SpeedWpm());
    if (session_.Sending()) reports_.Add(kind, now);
    session_.EndSending();
}

void KeyerClient::ReadReplies(Moment now) {
    // Room for the longest reply and a byte more, which tells a longer datagram.
    std::array<char, CwdaemonSession::kMaxReplyBytes + 1> buffer{};
    for (int i = 0; i < kDatagramsPerWake; ++i) {
        const IoResult read = ReadDatagram(socket_, buffer);
        if (read.nothing) return;
        if (read.err != 0) {
            Fail(read.err, now);
            return;
        }
        const std::string_view datagram(buffer.data(), std::min(read.bytes, buffer.size()));
        const bool ending = session_.Sending();
        switch (session_.Take(datagram)) {
            case CwdaemonSession::Reply::EndOfSending:
                if (ending) reports_.Add(KeyerReport::Kind::Sent, now);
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
            EndSending(KeyerReport::Kind::Lost, now);
            problem_ = "the keyer's peer sends what cwdaemon never does";
            garbled_ = true;
            return;
        }
    }
}

}  // namespace talven
