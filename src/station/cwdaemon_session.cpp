// cwdaemon's requests, its echo and what its silence means.
#include "station/cwdaemon_session.h"

#include "station/morse_keyer.h"

namespace talven {
namespace {

constexpr char kEscape = '\x1b';
// cwdaemon's slowest characters take 22 dot lengths with the gap after them; counting
// 30 and two seconds more leaves room for a loaded machine.
constexpr long long kDotsPerCharacterAllowed = 30;
constexpr long long kEchoSlackMs = 2000;
constexpr std::string_view kEchoTokenStem = "talven";

std::string Escaped(char command, std::string_view argument = {}) {
    std::string request(1, kEscape);
    request += command;
    request += argument;
    return request;
}

std::string EchoToken(unsigned number) { return std::string(kEchoTokenStem) + std::to_string(number); }

}  // namespace

CwdaemonSession::CwdaemonSession(int speedWpm) : speedWpm_(SteppedSpeedWpm(speedWpm, 0)) {}

std::string CwdaemonSession::SpeedRequest(int wpm) { return Escaped('2', std::to_string(wpm)); }

std::string CwdaemonSession::AbortRequest() { return Escaped('4'); }

std::string CwdaemonSession::EchoRequest() { return Escaped('h', EchoToken(++echoNumber_)); }

void CwdaemonSession::TextQueued(std::string_view text, long long nowMs) {
    if (sending_) text_ += ' ';
    else echoDeadlineMs_ = nowMs;
    text_ += text;
    sending_ = true;
    echoDeadlineMs_ += EchoWaitMs(text.size());
}

void CwdaemonSession::Aborted() {
    ++echoNumber_;
    EndSending();
}

void CwdaemonSession::EndSending() {
    sending_ = false;
    text_.clear();
}

CwdaemonSession::Reply CwdaemonSession::Take(std::string_view datagram) {
    std::string_view line = datagram;
    const bool ended = line.ends_with('\n');
    if (ended) line.remove_suffix(1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!ended || datagram.size() > kMaxReplyBytes || line.find_first_of("\r\n") != std::string_view::npos) {
        if (unreadable_ < kUnreadableLimit) ++unreadable_;
        return Reply::Unreadable;
    }
    unreadable_ = 0;
    if (line != "h" + EchoToken(echoNumber_)) return Reply::Stale;
    EndSending();
    return Reply::EndOfSending;
}

long long CwdaemonSession::EchoWaitMs(std::size_t characters) const {
    const long long dotMs = 1200 / speedWpm_;
    return kEchoSlackMs + static_cast<long long>(characters) * kDotsPerCharacterAllowed * dotMs;
}

}  // namespace talven
