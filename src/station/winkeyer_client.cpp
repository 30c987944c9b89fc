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
    return session_.WantsToWrite() ? Interest::Both : Interest::Read;
}

long long WinkeyerClient::NextDeadlineMs() const {
    if (!line_.IsOpen()) return retryDueMs_;
    return std::min(session_.EndDeadlineMs(), session_.OpenDeadlineMs());
}

void WinkeyerClient::OnReady(const WatchedFd& found, long long nowMs) {
    if (found.readable) ReadBytes(nowMs);
    if (line_.IsOpen()) Flush(nowMs);
}

void WinkeyerClient::OnTimer(long long nowMs) {
    if (!line_.IsOpen()) {
        if (nowMs >= retryDueMs_) TryOpen(nowMs);
        return;
    }
    if (nowMs >= session_.OpenDeadlineMs()) {
        Lose("WinKeyer not answering", nowMs);
        return;
    }
    if (nowMs >= session_.EndDeadlineMs()) {
        session_.GiveUp(nowMs);
        problem_ = "WinKeyer did not report the end of sending";
    }
}

void WinkeyerClient::TryOpen(long long nowMs) {
    retryDueMs_ = nowMs + kRetryIntervalMs;
    if (const int err = line_.Open(path_); err != 0) {
        problem_ = OpenProblem(err);
        return;
    }
    session_.LineOpened(nowMs);
    Flush(nowMs);
}

void WinkeyerClient::Lose(std::string problem, long long nowMs) {
    session_.LineLost(nowMs);
    line_.Close();
    problem_ = std::move(problem);
    retryDueMs_ = nowMs + kRetryIntervalMs;
}

void WinkeyerClient::Flush(long long nowMs) {
    const std::string bytes = session_.ToWrite();
    if (bytes.empty()) return;
    const IoResult wrote = line_.Write(bytes);
    if (wrote.err != 0) {
        Lose("WinKeyer unplugged", nowMs);
        return;
    }
    session_.Written(wrote.bytes);
}

void WinkeyerClient::ReadBytes(long long nowMs) {
    std::string bytes;
    const IoResult read = line_.Read(bytes, kReadPerWake);
    session_.Take(bytes, nowMs);
    if (read.err != 0 || read.closed) {
        Lose("WinKeyer unplugged", nowMs);
        return;
    }
    // A keyer that has opened and speaks is answering.
    if (session_.Open() && !bytes.empty()) problem_.clear();
}

bool WinkeyerClient::Send(std::string_view text, long long nowMs) {
    if (!line_.IsOpen() || text.empty()) return false;
    session_.Send(text, nowMs);
    Flush(nowMs);
    return true;
}

bool WinkeyerClient::SendTyped(char sign, long long nowMs) {
    if (!line_.IsOpen()) return false;
    session_.SendTyped(sign, nowMs);
    Flush(nowMs);
    return true;
}

void WinkeyerClient::Abort(long long nowMs) {
    session_.Abort(nowMs);
    if (line_.IsOpen()) Flush(nowMs);
}

bool WinkeyerClient::ChangeSpeed(int steps, long long nowMs) {
    const int next = SteppedSpeedWpm(session_.SpeedWpm(), steps);
    if (next == session_.SpeedWpm()) return false;
    session_.SetSpeed(next);
    if (line_.IsOpen()) Flush(nowMs);
    return true;
}

std::string WinkeyerClient::Name() const {
    const int version = session_.Version();
    if (version == 0) return "WinKeyer";
    return "WK" + std::to_string(version / 10) + "." + std::to_string(version % 10);
}

}  // namespace talven
