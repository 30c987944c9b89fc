// cwdaemon's requests, its echo and what its silence means.
#include "station/cwdaemon_session.h"

#include <algorithm>

#include "station/morse_keyer.h"
#include "station/morse_timing.h"

namespace talven {
namespace {

constexpr char kEscape = '\x1b';
// cwdaemon echoes as the last sign ends, which the text's length at the speed tells; a
// second later it is taken for not answering.
constexpr Span kEchoSlack{1000};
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

void CwdaemonSession::TextQueued(std::string_view text, Moment now) {
    // Queued behind what is being sent, it starts where that ends.
    const Moment start = sending_ ? std::max(echoDeadline_ - kEchoSlack, now) : now;
    if (sending_) text_ += ' ';
    text_ += text;
    sending_ = true;
    echoDeadline_ = start + MorseDuration(text, speedWpm_) + kEchoSlack;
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

}  // namespace talven
