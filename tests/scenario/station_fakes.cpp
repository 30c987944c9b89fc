// The fake rigctld and cwdaemon.
#include "scenario/station_fakes.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sys/socket.h>
#include <utility>

namespace talven::testing {
namespace {

// What a flood sends: rigctld's answers and cwdaemon's replies end in a line end, these
// never do.
const std::string& FloodChunk() {
    // Built on the first call and kept until the process ends, so each moment of a flood sends
    // from the same megabyte. It counts in what ResidentKb reports, since the fake lives in the
    // process measured.
    static const std::string chunk(1 << 20, 'x');
    return chunk;
}
constexpr std::size_t kFloodDatagramBytes = 512;
// A flooding peer is served this often, so that the socket is full whenever it is read.
constexpr Span kFloodStep{1};

// A datagram that starts with this is a command; one that does not is text to key.
constexpr std::string_view kEscape = "\x1b";
// cwdaemon's keying: a character averages about ten dot lengths with its gaps.
constexpr long long kDotsPerCharacter = 10;

}  // namespace

SocketOpener FakePeer::Opener() {
    // The function returned holds a bare pointer to this fake, so the fake must stay alive and in
    // place for as long as a client may open a connection.
    return [this] {
        OpenResult r;
        // A datagram socket opens whether or not anyone listens; the refusal comes back
        // to what is sent.
        if (!listening_ && socketType_ == SOCK_STREAM) {
            r.err = ECONNREFUSED;
            return r;
        }
        int ends[2];
        // Both ends are non-blocking because the fake and its client take turns on one thread: a
        // read that waited for the other side would never return.
        if (::socketpair(AF_UNIX, socketType_ | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0) {
            r.err = errno;
            return r;
        }
        r.socket = Socket(ends[0]);
        Socket far(ends[1]);
        // Pause does not clear listening_, so a frozen fake still takes and counts new connections
        // and leaves them unanswered. With nothing listening, the far end of a datagram pair is
        // not kept.
        if (listening_) {
            end_ = std::move(far);  // a new connection ends the one before
            ++connections_;
        }
        return r;
    };
}

// The argument is ignored and no time passes: one Serve at the last moment served lets the fake
// notice a closed far end. A frozen fake reads nothing, so it does not notice.
bool FakePeer::WaitUntilSessionsEnd(int) {
    Serve(now_);
    return !end_.IsOpen();
}

void FakePeer::Kill() {
    end_.Close();
    listening_ = false;
}

// The virtual clock moves to the earliest deadline, so a flood asks to be served again 1 ms after
// the last time; otherwise the fake has nothing of its own to wait for.
Moment FakePeer::NextDeadline() const { return flooding_ && end_.IsOpen() ? now_ + kFloodStep : WaitPlan::kNoDeadline; }

void FakePeer::Send(std::string_view bytes) {
    const IoResult sent = SendSome(end_, bytes);
    if (sent.err != 0) Disconnect();
}

void FakePeer::FloodOnce(std::string_view piece) {
    if (!flooding_) return;
    // Goes on until the socket takes no more. After a partial write the piece starts again from
    // its first byte, which does not matter because a piece is one letter repeated.
    while (end_.IsOpen()) {
        const IoResult sent = SendSome(end_, piece);
        if (sent.err != 0) Disconnect();
        if (sent.bytes == 0) return;
        flooded_ += sent.bytes;
    }
}

void FakeRigctld::Serve(Moment now) {
    now_ = now;
    // While frozen, requests stay in the socket and are answered after Resume if the connection is
    // still open.
    if (!end_.IsOpen() || Frozen()) return;
    const IoResult read = ReadAvailable(end_, unread_, 1 << 16);
    if (read.closed || read.err != 0) {
        Disconnect();
        unread_.clear();
        return;
    }
    std::size_t end;
    // Takes whole lines and leaves an unfinished one for the next moment: "+f\n+m" yields the
    // request "+f" and keeps "+m" until its line end comes.
    while ((end = unread_.find('\n')) != std::string::npos) {
        const std::string request = unread_.substr(0, end);
        unread_.erase(0, end + 1);
        requests.push_back(request);
        // The request is already recorded, so a test still sees it in requests. The exchange
        // clears the flag, so one call to LoseNextAnswer costs one answer.
        if (std::exchange(loseNext_, false)) continue;
        Answer(request);
    }
    FloodOnce(FloodChunk());
}

// hzText wins for as long as it is set, even after a set_freq request has changed hz.
std::string FakeRigctld::FrequencyText() const { return hzText.empty() ? std::to_string(hz) : hzText; }

void FakeRigctld::Answer(std::string_view request) {
    // The start is capped at the request's length because substr throws beyond it. From "+F
    // 7012000", args(3) is "7012000".
    auto args = [&](std::size_t from) { return std::string(request.substr(std::min(from, request.size()))); };
    // The error report has to be tested first, as the next condition matches the same request.
    // With vfoInfoReport at -11 the answer ends in "RPRT -11" and carries no frequency or mode.
    if (request == "+\\get_vfo_info currVFO" && knowsVfoInfo && vfoInfoReport != 0) {
        Send("get_vfo_info: currVFO\nRPRT " + std::to_string(vfoInfoReport) + "\n");
    } else if (request == "+\\get_vfo_info currVFO" && knowsVfoInfo) {
        Send("get_vfo_info: currVFO\nFreq: " + FrequencyText() + "\nMode: " + mode +
             "\nWidth: 500\nSplit: 0\nSatMode: 0\nRPRT 0\n");
    } else if (request.starts_with("+\\get_vfo_info ")) {
        // As rigctld before get_vfo_info: the request is passed over and its argument read
        // as requests of one letter each, "c" (get_ctcss_tone) and a "u" short of its own.
        Send("get_ctcss_tone:\nCTCSS Tone: 0\nRPRT 0\nRPRT -1\n");
    } else if (request == "+f") {
        Send("get_freq:\nFrequency: " + FrequencyText() + "\nRPRT 0\n");
    } else if (request == "+m") {
        Send("get_mode:\nMode: " + mode + "\nPassband: 500\nRPRT 0\n");
    } else if (request.starts_with("+F ")) {
        hz = std::stoll(args(3));
        Send("set_freq: " + args(3) + "\nRPRT 0\n");
    } else if (request.starts_with("+b ")) {
        morse.push_back(args(3));
        Send("send_morse: " + args(3) + "\nRPRT 0\n");
    } else if (request.starts_with("+L ")) {
        Send("set_level: " + args(3) + "\nRPRT 0\n");
    } else if (request == "+\\stop_morse") {
        Send("stop_morse:\nRPRT -11\n");  // as the dummy radio, which has no keyer to stop
    } else {
        // An unknown request still gets a report line, so the client is not left waiting for an
        // end.
        Send("RPRT -4\n");
    }
}

void FakeCwdaemon::Serve(Moment now) {
    now_ = now;
    if (!end_.IsOpen() || Frozen()) return;
    char buffer[1024];
    // Empties the socket before looking at the echoes, so an abort that has arrived cancels an
    // echo falling due at this same moment.
    for (;;) {
        const IoResult read = ReadDatagram(end_, buffer);
        if (read.nothing) break;
        if (read.err != 0) {
            Disconnect();
            return;
        }
        Take(std::string_view(buffer, std::min(read.bytes, sizeof buffer)));
    }
    auto due = [&](const Echo& e) { return e.due <= now; };
    for (const Echo& e : echoes_) {
        if (due(e)) Send(e.reply);
    }
    // Erased by the same test that chose what to send, so an echo is not sent again at the next
    // moment.
    std::erase_if(echoes_, due);
    FloodOnce(std::string(kFloodDatagramBytes, 'x'));
}

Moment FakeCwdaemon::NextDeadline() const {
    Moment next = FakePeer::NextDeadline();
    // An echo that cannot be sent must not be a deadline: once past, it would hold VirtualLoop's
    // clock at the same moment and its loop would never end.
    if (Frozen() || !end_.IsOpen()) return next;
    for (const Echo& e : echoes_) next = std::min(next, e.due);
    return next;
}

std::string FakeCwdaemon::Output() const { return output_; }

bool FakeCwdaemon::WaitForOutput(std::string_view text) {
    Serve(now_);
    return output_.find(text) != std::string::npos;
}

void FakeCwdaemon::Take(std::string_view datagram) {
    if (!datagram.starts_with(kEscape)) {
        output_ += "request: \"" + std::string(datagram) + "\"\n";
        texts.emplace_back(datagram);
        // A dot lasts 1200 / wpm milliseconds: 50 at 24 wpm, 24 at 50 wpm. The max keeps a speed
        // of 0 from dividing by zero.
        const Span dot(1200 / std::max(wpm, 1));
        // Text queues behind what is still being keyed, or starts now if nothing is. "TEST" at 50
        // wpm adds 4 * 10 * 24 = 960 ms.
        busyUntil_ = std::max(busyUntil_, now_) + static_cast<long long>(datagram.size()) * kDotsPerCharacter * dot;
        return;
    }
    const std::string_view argument = datagram.substr(std::min<std::size_t>(2, datagram.size()));
    output_ += "escaped request: \"<ESC>" + std::string(datagram.substr(1)) + "\"\n";
    switch (datagram.size() > 1 ? datagram[1] : '\0') {
        case '2':
            // Applies to texts that come later; the time already reckoned in busyUntil_ stays as
            // it is.
            wpm = std::stoi(std::string(argument));
            output_ += "requested morse speed [wpm]: \"" + std::string(argument) + "\"\n";
            break;
        case '4':
            output_ += "requested aborting of message\n";
            ++aborts;
            // The pending echoes go with the text, so no end of sending is reported for an aborted
            // message.
            busyUntil_ = now_;
            echoes_.clear();
            break;
        // The due time is fixed on arrival, so an echo request must follow its text; text that
        // comes later does not put it off.
        case 'h': echoes_.push_back({"h" + std::string(argument) + "\r\n", std::max(busyUntil_, now_)}); break;
        default: break;
    }
}

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The six characters skipped are "VmRSS:"; stol passes over the blanks and stops at the
        // unit. Without such a line the result is -1.
        if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
    }
    return -1;
}

}  // namespace talven::testing
