// The WinKeyer session's bytes on the serial line.
#include "station/winkeyer_client.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace talven {
namespace {

// Why the device cannot be opened, in the few columns the station line has for it.
std::string OpenProblem(int err) {
    switch (err) {
        case ENOENT: return "WinKeyer not plugged in";
        case EACCES:
        case EPERM: return "WinKeyer: no permission";
        case EBUSY: return "WinKeyer busy";
        case ENOTTY: return "WinKeyer: no serial device";
        default: return std::string("WinKeyer: ") + std::strerror(err);
    }
}

}  // namespace

WinkeyerClient::WinkeyerClient(std::string path, int speedWpm, bool followKnob, WinkeyerSetUp setUp)
    : path_(std::move(path)), session_(speedWpm, followKnob, setUp) {}

WinkeyerClient::~WinkeyerClient() {
    // Text still held is never written after it: the keyer goes back to its own paddle.
    if (line_.IsOpen()) line_.Write(session_.CloseRequest());
}

Interest WinkeyerClient::Wants() const {
    if (!line_.IsOpen()) return Interest::None;
    // A serial line nearly always has room, so watching for it with nothing to write would end the
    // wait at once.
    return session_.WantsToWrite() ? Interest::Both : Interest::Read;
}

Moment WinkeyerClient::NextDeadline() const {
    if (!line_.IsOpen()) return retryDue_;
    return std::min(session_.EndDeadline(), session_.OpenDeadline());
}

void WinkeyerClient::OnReady(const WatchedFd& found, Moment now) {
    if (found.readable) ReadBytes(now);
    // Reading may have lost the line. If not, it may have made bytes due: an echo or an idle
    // status makes room for held text, and the version brings the set-up commands.
    if (line_.IsOpen()) Flush(now);
}

void WinkeyerClient::OnTimer(Moment now) {
    if (!line_.IsOpen()) {
        if (now >= retryDue_) TryOpen(now);
        return;
    }
    if (now >= session_.OpenDeadline()) {
        Lose("WinKeyer not answering", now);
        return;
    }
    if (now >= session_.EndDeadline()) {
        // The line stays open here: the session reports the text as lost and drops what it held,
        // and the trouble shows until the keyer next sends bytes.
        session_.GiveUp(now);
        problem_ = "WinKeyer did not report the end of sending";
    }
}

void WinkeyerClient::TryOpen(Moment now) {
    // Set before the attempt, so that a failed open waits out the interval instead of coming due
    // again at once.
    retryDue_ = now + kRetryInterval;
    if (const int err = line_.Open(path_); err != 0) {
        problem_ = OpenProblem(err);
        return;
    }
    session_.LineOpened(now);
    Flush(now);
}

void WinkeyerClient::Lose(std::string problem, Moment now) {
    session_.LineLost(now);
    line_.Close();
    problem_ = std::move(problem);
    retryDue_ = now + kRetryInterval;
}

void WinkeyerClient::Flush(Moment now) {
    const std::string bytes = session_.ToWrite();
    if (bytes.empty()) return;
    const IoResult wrote = line_.Write(bytes);
    if (wrote.err != 0) {
        Lose("WinKeyer unplugged", now);
        return;
    }
    // Commands come first in the bytes, then text. Of 5 command bytes and 7 of text, a line that
    // takes 8 leaves 3 characters counted as unkeyed and 4 still held for a later flush.
    session_.Written(wrote.bytes);
}

void WinkeyerClient::ReadBytes(Moment now) {
    std::string bytes;
    const IoResult read = line_.Read(bytes, kReadPerWake);
    // Taken before the error is looked at: an end of sending that came with the hang-up still
    // counts as sent, not lost.
    session_.Take(bytes, now);
    if (read.err != 0 || read.closed) {
        Lose("WinKeyer unplugged", now);
        return;
    }
    // A keyer that has opened and speaks is answering.
    if (session_.Open() && !bytes.empty()) problem_.clear();
}

bool WinkeyerClient::Send(std::string_view text, Moment now) {
    if (!line_.IsOpen() || text.empty()) return false;
    session_.Send(text, now);
    Flush(now);
    // True means the session took the text. If the flush lost the line, that is told by a Lost
    // report.
    return true;
}

bool WinkeyerClient::SendTyped(char sign, Moment now) {
    if (!line_.IsOpen()) return false;
    session_.SendTyped(sign, now);
    Flush(now);
    return true;
}

void WinkeyerClient::Abort(Moment now) {
    session_.Abort(now);
    if (line_.IsOpen()) Flush(now);
}

bool WinkeyerClient::ChangeSpeed(int steps, Moment now) {
    const int next = SteppedSpeedWpm(session_.SpeedWpm(), steps);
    if (next == session_.SpeedWpm()) return false;
    // Kept even with the line closed; SetUp sends it once the keyer answers again.
    session_.SetSpeed(next);
    if (line_.IsOpen()) Flush(now);
    return true;
}

std::string WinkeyerClient::Name() const {
    const int version = session_.Version();
    // Zero until the keyer has answered the open, and again after the line is lost; 23 becomes
    // WK2.3.
    if (version == 0) return "WinKeyer";
    return "WK" + std::to_string(version / 10) + "." + std::to_string(version % 10);
}

}  // namespace talven
