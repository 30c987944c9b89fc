// The cwdaemon session's datagrams on a connected UDP socket.
#include "station/keyer_client.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

namespace talven {

KeyerClient::KeyerClient(NetAddress address, int speedWpm)
    : KeyerClient([address = std::move(address)] { return OpenConnectedUdp(address); }, speedWpm) {}

KeyerClient::KeyerClient(SocketOpener open, int speedWpm) : open_(std::move(open)), session_(speedWpm) {}

Interest KeyerClient::Wants() const { return socket_.IsOpen() ? Interest::Read : Interest::None; }

void KeyerClient::OnReady(const WatchedFd& found, long long) {
    if (socket_.IsOpen() && found.readable) ReadReplies();
}

void KeyerClient::OnTimer(long long nowMs) {
    if (session_.Sending() && nowMs >= session_.EchoDeadlineMs()) {
        session_.EndSending();
        problem_ = "cwdaemon did not report the end of sending";
    }
}

bool KeyerClient::Send(std::string_view text, long long nowMs) {
    if (text.empty() || !SendDatagram(text)) return false;
    // A refused echo request means a refused text too: the refusal is the answer to the
    // datagram before it, which cwdaemon was not there to take.
    if (!SendDatagram(session_.EchoRequest())) return false;
    session_.TextQueued(text, nowMs);
    return true;
}

void KeyerClient::Abort(long long) {
    // cwdaemon sends no echo for text it dropped; the next number makes any late one stale.
    SendDatagram(CwdaemonSession::AbortRequest());
    session_.Aborted();
}

bool KeyerClient::ChangeSpeed(int steps, long long) {
    const int next = SteppedSpeedWpm(session_.SpeedWpm(), steps);
    if (next == session_.SpeedWpm() || !SendDatagram(CwdaemonSession::SpeedRequest(next))) return false;
    session_.SpeedSet(next);
    return true;
}

bool KeyerClient::EnsureSocket() {
    if (socket_.IsOpen()) return true;
    OpenResult opened = open_();
    if (opened.err != 0) {
        problem_ = std::strerror(opened.err);
        return false;
    }
    socket_ = std::move(opened.socket);
    session_.ForgetUnreadable();
    // cwdaemon may have been started at another speed, or restarted since.
    // A refusal shows at the next request.
    SendSome(socket_, CwdaemonSession::SpeedRequest(session_.SpeedWpm()));
    return true;
}

bool KeyerClient::SendDatagram(std::string_view bytes) {
    if (!EnsureSocket()) return false;
    const IoResult sent = SendSome(socket_, bytes);
    if (sent.err != 0) {
        Fail(sent.err);
        return false;
    }
    return sent.bytes == bytes.size();
}

void KeyerClient::Fail(int err) {
    problem_ = err == ECONNREFUSED ? "cwdaemon is not listening" : std::strerror(err);
    garbled_ = false;
    session_.EndSending();
}

void KeyerClient::ReadReplies() {
    // Room for the longest reply and a byte more, which tells a longer datagram.
    std::array<char, CwdaemonSession::kMaxReplyBytes + 1> buffer{};
    for (int i = 0; i < kDatagramsPerWake; ++i) {
        const IoResult read = ReadDatagram(socket_, buffer);
        if (read.nothing) return;
        if (read.err != 0) {
            Fail(read.err);
            return;
        }
        const std::string_view datagram(buffer.data(), std::min(read.bytes, buffer.size()));
        if (session_.Take(datagram) == CwdaemonSession::Reply::EndOfSending) {
            problem_.clear();
            garbled_ = false;
        }
        if (session_.Garbled()) {
            // Whatever it is, it floods us with what cwdaemon never sends: the socket is
            // dropped, so that the flood costs nothing until the next request opens another.
            socket_.Close();
            session_.EndSending();
            problem_ = "the keyer's peer sends what cwdaemon never does";
            garbled_ = true;
            return;
        }
    }
}

}  // namespace talven
