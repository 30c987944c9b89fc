// cwdaemon's requests, its echo and what its silence means.
#include "station/keyer_client.h"

#include <cerrno>
#include <cstring>
#include <string_view>

namespace talven {
namespace {

constexpr char kEscape = '\x1b';
// cwdaemon's slowest characters take 22 dot lengths with the gap after them; counting
// 30 and two seconds more leaves room for a loaded machine.
constexpr long long kDotsPerCharacterAllowed = 30;
constexpr long long kEchoSlackMs = 2000;

std::string Escaped(char command, std::string_view argument = {}) {
    std::string request(1, kEscape);
    request += command;
    request += argument;
    return request;
}

std::string EchoToken(unsigned number) { return "talven" + std::to_string(number); }

}  // namespace

KeyerClient::KeyerClient(NetAddress address, int speedWpm)
    : address_(std::move(address)), speedWpm_(SteppedSpeedWpm(speedWpm, 0)) {}

Interest KeyerClient::Wants() const { return socket_.IsOpen() ? Interest::Read : Interest::None; }

void KeyerClient::OnReady(const WatchedFd& found, long long) {
    if (socket_.IsOpen() && found.readable) ReadEchoes();
}

void KeyerClient::OnTimer(long long nowMs) {
    if (sending_ && nowMs >= echoDeadlineMs_) {
        EndSending();
        problem_ = "cwdaemon did not report the end of sending";
    }
}

bool KeyerClient::Send(std::string_view text, long long nowMs) {
    if (text.empty() || !SendDatagram(text)) return false;
    // A refused echo request means a refused text too: the refusal is the answer to the
    // datagram before it, which cwdaemon was not there to take.
    ++echoNumber_;
    if (!SendDatagram(Escaped('h', EchoToken(echoNumber_)))) return false;
    if (sending_) text_ += ' ';
    else echoDeadlineMs_ = nowMs;
    text_ += text;
    sending_ = true;
    echoDeadlineMs_ += EchoWaitMs(text.size());
    return true;
}

void KeyerClient::Abort(long long) {
    // cwdaemon sends no echo for text it dropped; the next number makes any late one stale.
    SendDatagram(Escaped('4'));
    ++echoNumber_;
    EndSending();
}

bool KeyerClient::ChangeSpeed(int steps, long long) {
    const int next = SteppedSpeedWpm(speedWpm_, steps);
    if (next == speedWpm_ || !SendDatagram(Escaped('2', std::to_string(next)))) return false;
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

bool KeyerClient::SendDatagram(std::string_view bytes) {
    if (!EnsureSocket()) return false;
    const IoResult sent = SendSome(socket_, bytes);
    if (sent.err != 0) {
        problem_ = sent.err == ECONNREFUSED ? "cwdaemon is not listening" : std::strerror(sent.err);
        EndSending();
        return false;
    }
    return sent.bytes == bytes.size();
}

void KeyerClient::EndSending() {
    sending_ = false;
    text_.clear();
}

void KeyerClient::ReadEchoes() {
    const IoResult read = ReadAvailable(socket_, arrived_);
    if (read.err != 0) {
        problem_ = read.err == ECONNREFUSED ? "cwdaemon is not listening" : std::strerror(read.err);
        EndSending();
    }
    const std::string expected = "h" + EchoToken(echoNumber_);
    std::size_t end;
    while ((end = arrived_.find('\n')) != std::string::npos) {
        std::string_view line = std::string_view(arrived_).substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line == expected) {
            problem_.clear();
            EndSending();
        }
        arrived_.erase(0, end + 1);
    }
}

long long KeyerClient::EchoWaitMs(std::size_t characters) const {
    const long long dotMs = 1200 / speedWpm_;
    return kEchoSlackMs + static_cast<long long>(characters) * kDotsPerCharacterAllowed * dotMs;
}

}  // namespace talven
