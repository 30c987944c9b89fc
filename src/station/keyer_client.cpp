// cwdaemon's requests, its echo and what its silence means.
#include "station/keyer_client.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "station/morse_timing.h"

namespace talven {
namespace {

constexpr char kEscape = '\x1b';
// cwdaemon echoes as the last sign ends, which the text's length at the speed tells; a
// second later it is taken for not answering.
constexpr long long kEchoSlackMs = 1000;
// While cwdaemon refuses, a speed request asks this often whether it is back; one that
// goes without a refusal until the next says it is, and sets the speed of a restarted one.
constexpr long long kProbeMs = 250;
constexpr std::string_view kNotListening = "cwdaemon is not listening";

std::string Escaped(char command, std::string_view argument = {}) {
    std::string request(1, kEscape);
    request += command;
    request += argument;
    return request;
}

constexpr std::string_view kEchoTokenStem = "talven";

std::string EchoToken(unsigned number) { return std::string(kEchoTokenStem) + std::to_string(number); }

}  // namespace

KeyerClient::KeyerClient(NetAddress address, int speedWpm)
    : address_(std::move(address)), speedWpm_(SteppedSpeedWpm(speedWpm, 0)) {}

Interest KeyerClient::Wants() const { return socket_.IsOpen() ? Interest::Read : Interest::None; }

long long KeyerClient::NextDeadlineMs() const {
    return std::min(sending_ ? echoDeadlineMs_ : kNoDeadline, refused_ ? probeDueMs_ : kNoDeadline);
}

void KeyerClient::OnReady(const WatchedFd& found, long long nowMs) {
    if (socket_.IsOpen() && found.readable) ReadEchoes(nowMs);
}

void KeyerClient::OnTimer(long long nowMs) {
    if (sending_ && nowMs >= echoDeadlineMs_) {
        EndSending(KeyerReport::Kind::Lost, nowMs);
        problem_ = "cwdaemon did not report the end of sending";
    }
    if (refused_ && nowMs >= probeDueMs_) Probe(nowMs);
}

std::optional<KeyerReport> KeyerClient::TakeReport() { return reports_.Take(); }

bool KeyerClient::Send(std::string_view text, long long nowMs) {
    if (text.empty() || !SendDatagram(text, nowMs)) return false;
    // A refused echo request means a refused text too: the refusal is the answer to the
    // datagram before it, which cwdaemon was not there to take.
    ++echoNumber_;
    if (!SendDatagram(Escaped('h', EchoToken(echoNumber_)), nowMs)) return false;
    // Queued behind what is being sent, it starts where that ends.
    const long long startMs = sending_ ? std::max(echoDeadlineMs_ - kEchoSlackMs, nowMs) : nowMs;
    if (sending_) text_ += ' ';
    text_ += text;
    sending_ = true;
    echoDeadlineMs_ = startMs + MorseDurationMs(text, speedWpm_) + kEchoSlackMs;
    return true;
}

void KeyerClient::Abort(long long nowMs) {
    // cwdaemon sends no echo for text it dropped; the next number makes any late one stale.
    SendDatagram(Escaped('4'), nowMs);
    ++echoNumber_;
    EndSending(KeyerReport::Kind::Aborted, nowMs);
}

bool KeyerClient::ChangeSpeed(int steps, long long nowMs) {
    const int next = SteppedSpeedWpm(speedWpm_, steps);
    if (next == speedWpm_ || !SendDatagram(Escaped('2', std::to_string(next)), nowMs)) return false;
    speedWpm_ = next;
    return true;
}

bool KeyerClient::EnsureSocket() {
    if (socket_.IsOpen()) return true;
    OpenResult opened = OpenConnectedUdp(address_);
    if (opened.err != 0) {
        problem_ = std::strerror(opened.err);
        return false;
    }
    socket_ = std::move(opened.socket);
    // cwdaemon may have been started at another speed, or restarted since.
    // A refusal shows at the next request.
    SendSome(socket_, Escaped('2', std::to_string(speedWpm_)));
    return true;
}

bool KeyerClient::SendDatagram(std::string_view bytes, long long nowMs) {
    if (!EnsureSocket()) return false;
    const IoResult sent = SendSome(socket_, bytes);
    if (sent.err != 0) {
        Failed(sent.err, nowMs);
        return false;
    }
    return sent.bytes == bytes.size();
}

void KeyerClient::Failed(int err, long long nowMs) {
    refused_ = err == ECONNREFUSED;
    problem_ = refused_ ? std::string(kNotListening) : std::strerror(err);
    probeSent_ = false;
    probeDueMs_ = nowMs + kProbeMs;
    EndSending(KeyerReport::Kind::Lost, nowMs);
}

void KeyerClient::Probe(long long nowMs) {
    if (probeSent_) {
        // No refusal came for the last one: someone listens on the port again.
        Answered();
        return;
    }
    probeDueMs_ = nowMs + kProbeMs;
    probeSent_ = SendSome(socket_, Escaped('2', std::to_string(speedWpm_))).err == 0;
}

void KeyerClient::Answered() {
    problem_.clear();
    refused_ = false;
}

void KeyerClient::EndSending(KeyerReport::Kind kind, long long nowMs) {
    if (sending_) reports_.Add(kind, nowMs);
    sending_ = false;
    text_.clear();
}

void KeyerClient::ReadEchoes(long long nowMs) {
    const IoResult read = ReadAvailable(socket_, arrived_);
    if (read.err != 0) Failed(read.err, nowMs);
    const std::string expected = "h" + EchoToken(echoNumber_);
    std::size_t end;
    while ((end = arrived_.find('\n')) != std::string::npos) {
        std::string_view line = std::string_view(arrived_).substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        // Any echo of ours, a late one too, says that cwdaemon answers again.
        if (line.starts_with("h" + std::string(kEchoTokenStem))) Answered();
        if (line == expected) EndSending(KeyerReport::Kind::Sent, nowMs);
        arrived_.erase(0, end + 1);
    }
}

}  // namespace talven
