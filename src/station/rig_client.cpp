// The rigctld connection's states, its one request at a time and what the answers say.
#include "station/rig_client.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace talven {
namespace {

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// The frequency and the mode of the VFO in use, in one answer.
constexpr std::string_view kPollRequest = "+\\get_vfo_info currVFO\n";
constexpr std::string_view kPollCommand = "get_vfo_info";

}  // namespace

RigClient::RigClient(NetAddress address) : RigClient(TcpOpener(std::move(address))) {}

RigClient::RigClient(SocketOpener open) : open_(std::move(open)) {}

Interest RigClient::Wants() const {
    switch (phase_) {
        case Phase::Waiting: return Interest::None;
        case Phase::Connecting: return Interest::Write;
        case Phase::Connected: return unsent_.empty() ? Interest::Read : Interest::Both;
    }
    return Interest::None;
}

long long RigClient::NextDeadlineMs() const {
    switch (phase_) {
        case Phase::Waiting: return retryAtMs_;
        case Phase::Connecting: return connectDeadlineMs_;
        case Phase::Connected:
            if (!outstanding_.empty()) return answerDeadlineMs_;
            return queue_.empty() ? nextPollMs_ : 0;
    }
    return 0;
}

void RigClient::OnTimer(long long nowMs) {
    switch (phase_) {
        case Phase::Waiting:
            if (nowMs >= retryAtMs_) StartConnection(nowMs);
            return;
        case Phase::Connecting:
            if (nowMs >= connectDeadlineMs_) Drop("rigctld does not accept the connection", nowMs);
            return;
        case Phase::Connected:
            if (!outstanding_.empty() && nowMs >= answerDeadlineMs_) {
                ++lostAnswers_;
                Drop("rigctld did not answer within a second", nowMs);
                return;
            }
            ServeQueue(nowMs);
            return;
    }
}

void RigClient::SecondBegan(long long nowMs) {
    secondMs_ = nowMs;
    if (phase_ != Phase::Connected) return;
    // A poll that went out less than half an interval ago is not repeated: the next one
    // goes half a second after this second, and the one after it at the next.
    nextPollMs_ = nowMs - lastPollMs_ >= kPollIntervalMs / 2 ? nowMs : nowMs + kPollIntervalMs;
    ServeQueue(nowMs);
}

void RigClient::OnReady(const WatchedFd& found, long long nowMs) {
    if (phase_ == Phase::Connecting) {
        if (!found.writable) return;
        if (const int err = ConnectionError(socket_)) {
            Drop(std::strerror(err), nowMs);
            return;
        }
        BecomeConnected(nowMs);
        return;
    }
    if (phase_ != Phase::Connected) return;
    if (found.writable && !unsent_.empty()) Flush(nowMs);
    if (phase_ == Phase::Connected && found.readable) ReadAnswers(nowMs);
}

bool RigClient::SetFrequency(long long hz) {
    // Read back at once, so that the band follows without waiting for the next poll.
    return Queue("+F " + std::to_string(hz) + "\n", "set_freq") && Queue("+f\n", "get_freq");
}

bool RigClient::SendMorse(std::string_view text) {
    if (text.empty() || HasLineBreak(text)) return false;
    return Queue("+b " + std::string(text) + "\n", "send_morse");
}

bool RigClient::SetMorseSpeed(int wpm) { return Queue("+L KEYSPD " + std::to_string(wpm) + "\n", "set_level"); }

bool RigClient::StopMorse() { return Queue("+\\stop_morse\n", "stop_morse"); }

bool RigClient::MorsePending() const {
    auto morse = [](const Request& r) { return r.command == "send_morse"; };
    return std::any_of(outstanding_.begin(), outstanding_.end(), morse) ||
           std::any_of(queue_.begin(), queue_.end(), morse);
}

bool RigClient::Queue(std::string line, std::string command) {
    if (phase_ != Phase::Connected) return false;
    queue_.push_back({std::move(line), std::move(command)});
    return true;
}

void RigClient::StartConnection(long long nowMs) {
    OpenResult opened = open_();
    if (opened.err != 0) {
        Drop(std::strerror(opened.err), nowMs);
        return;
    }
    socket_ = std::move(opened.socket);
    if (opened.inProgress) {
        phase_ = Phase::Connecting;
        connectDeadlineMs_ = nowMs + kConnectTimeoutMs;
    } else {
        BecomeConnected(nowMs);
    }
}

void RigClient::BecomeConnected(long long nowMs) {
    phase_ = Phase::Connected;
    problem_.clear();
    oneRequestAnswered_ = false;
    nextPollMs_ = nowMs;
    ServeQueue(nowMs);
}

void RigClient::Drop(std::string reason, long long nowMs) {
    socket_.Close();
    phase_ = Phase::Waiting;
    retryAtMs_ = nowMs + kRetryIntervalMs;
    queue_.clear();
    outstanding_.clear();
    unsent_.clear();
    reader_.Clear();
    frequencyHz_.reset();
    mode_.clear();
    problem_ = std::move(reason);
    garbled_ = false;
}

void RigClient::DropGarbled(std::string reason, long long nowMs) {
    Drop(std::move(reason), nowMs);
    garbled_ = true;
}

void RigClient::ServeQueue(long long nowMs) {
    if (phase_ != Phase::Connected || !outstanding_.empty()) return;
    if (queue_.empty() && nowMs >= nextPollMs_) {
        QueuePoll();
        lastPollMs_ = nowMs;
        nextPollMs_ = NextPollAfter(nowMs);
    }
    if (queue_.empty()) return;
    for (Request& r : queue_) unsent_ += r.line;
    outstanding_ = std::move(queue_);
    queue_.clear();
    answerDeadlineMs_ = nowMs + kAnswerTimeoutMs;
    Flush(nowMs);
}

// The poll at a second is followed by one half a second later, and that one by the next
// second's, which the second itself sends; without seconds, one every interval.
long long RigClient::NextPollAfter(long long nowMs) const {
    if (!secondMs_ || nowMs - *secondMs_ >= kSecondMs) return nowMs + kPollIntervalMs;
    if (nowMs - *secondMs_ < kPollIntervalMs / 2) return *secondMs_ + kPollIntervalMs;
    return *secondMs_ + kSecondMs + kSecondLateMs;
}

void RigClient::QueuePoll() {
    if (pollsInOne_) {
        queue_.push_back({std::string(kPollRequest), std::string(kPollCommand)});
        return;
    }
    queue_.push_back({"+f\n", "get_freq"});
    queue_.push_back({"+m\n", "get_mode"});
}

void RigClient::Flush(long long nowMs) {
    const IoResult sent = SendSome(socket_, unsent_);
    if (sent.err != 0) {
        Drop(std::strerror(sent.err), nowMs);
        return;
    }
    unsent_.erase(0, sent.bytes);
}

void RigClient::ReadAnswers(long long nowMs) {
    std::string arrived;
    const IoResult read = ReadAvailable(socket_, arrived, kReadPerWakeBytes);
    reader_.Feed(arrived);
    while (std::optional<RigAnswer> answer = reader_.Next()) {
        if (OneRequestUnknown(*answer)) {
            // Made afresh at once, without the stray answers, and polled the older way.
            pollsInOne_ = false;
            Drop("rigctld does not know get_vfo_info", nowMs);
            retryAtMs_ = nowMs;
            return;
        }
        if (outstanding_.empty() || answer->command != outstanding_.front().command) {
            DropGarbled("rigctld answered a request not asked", nowMs);
            return;
        }
        garbled_ = false;
        Apply(*answer);
        outstanding_.pop_front();
        // Each answer that comes shows rigctld at work: the next has its second from now.
        answerDeadlineMs_ = nowMs + kAnswerTimeoutMs;
    }
    if (read.err != 0) {
        Drop(std::strerror(read.err), nowMs);
    } else if (read.closed) {
        Drop("rigctld closed the connection", nowMs);
    } else if (reader_.PendingBytes() > kMaxPendingAnswerBytes) {
        DropGarbled("rigctld's answers cannot be read", nowMs);
    } else {
        ServeQueue(nowMs);
    }
}

bool RigClient::OneRequestUnknown(const RigAnswer& answer) const {
    return pollsInOne_ && !oneRequestAnswered_ && !outstanding_.empty() &&
           outstanding_.front().command == kPollCommand && answer.command != kPollCommand;
}

void RigClient::Apply(const RigAnswer& answer) {
    if (answer.command == kPollCommand) {
        oneRequestAnswered_ = true;
        // A radio whose backend cannot answer it is asked the two questions apart.
        if (answer.code != 0) {
            pollsInOne_ = false;
            return;
        }
        TakeFrequency(answer.Value("Freq"));
        TakeMode(answer.Value("Mode"));
        return;
    }
    if (answer.code != 0) return;
    if (answer.command == "get_freq") {
        TakeFrequency(answer.Value("Frequency"));
    } else if (answer.command == "get_mode") {
        TakeMode(answer.Value("Mode"));
    }
}

// A frequency that cannot be read is not taken, and the one before it no longer holds: no
// frequency is shown rather than a wrong one.
void RigClient::TakeFrequency(const std::optional<std::string>& value) {
    frequencyHz_ = value ? ReadRigHz(*value) : std::nullopt;
}

void RigClient::TakeMode(const std::optional<std::string>& value) {
    if (value) mode_ = *value;
}

}  // namespace talven
