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

Moment RigClient::NextDeadline() const {
    switch (phase_) {
        case Phase::Waiting: return retryAt_;
        case Phase::Connecting: return connectDeadline_;
        case Phase::Connected:
            if (!outstanding_.empty()) return answerDeadline_;
            return queue_.empty() ? nextPoll_ : Moment{};  // at once
    }
    return Moment{};
}

void RigClient::OnTimer(Moment now) {
    switch (phase_) {
        case Phase::Waiting:
            if (now >= retryAt_) StartConnection(now);
            return;
        case Phase::Connecting:
            if (now >= connectDeadline_) Drop("rigctld does not accept the connection", now);
            return;
        case Phase::Connected:
            if (!outstanding_.empty() && now >= answerDeadline_) {
                ++lostAnswers_;
                Drop("rigctld did not answer within a second", now);
                return;
            }
            ServeQueue(now);
            return;
    }
}

void RigClient::SecondBegan(Moment now) {
    second_ = now;
    if (phase_ != Phase::Connected) return;
    // A poll that went out less than half an interval ago is not repeated: the next one
    // goes half a second after this second, and the one after it at the next.
    nextPoll_ = now - lastPoll_ >= kPollInterval / 2 ? now : now + kPollInterval;
    ServeQueue(now);
}

void RigClient::OnReady(const WatchedFd& found, Moment now) {
    if (phase_ == Phase::Connecting) {
        if (!found.writable) return;
        if (const int err = ConnectionError(socket_)) {
            Drop(std::strerror(err), now);
            return;
        }
        BecomeConnected(now);
        return;
    }
    if (phase_ != Phase::Connected) return;
    if (found.writable && !unsent_.empty()) Flush(now);
    if (phase_ == Phase::Connected && found.readable) ReadAnswers(now);
}

// Queue refuses only by phase, which does not change between the two calls, so both requests are
// queued or neither is.
bool RigClient::SetFrequency(long long hz) {
    // Read back at once, so that the band follows without waiting for the next poll.
    return Queue("+F " + std::to_string(hz) + "\n", "set_freq") && Queue("+f\n", "get_freq");
}

bool RigClient::SendMorse(std::string_view text) {
    // The request ends at its newline; a line break inside the text would end it early and make
    // the rest a request of its own.
    if (text.empty() || HasLineBreak(text)) return false;
    return Queue("+b " + std::string(text) + "\n", "send_morse");
}

bool RigClient::SetMorseSpeed(int wpm) { return Queue("+L KEYSPD " + std::to_string(wpm) + "\n", "set_level"); }

bool RigClient::StopMorse() { return Queue("+\\stop_morse\n", "stop_morse"); }

// Looks at both lists, since a text counts as pending from the moment it is queued until its
// answer has been taken.
bool RigClient::MorsePending() const {
    auto morse = [](const Request& r) { return r.command == "send_morse"; };
    return std::any_of(outstanding_.begin(), outstanding_.end(), morse) ||
           std::any_of(queue_.begin(), queue_.end(), morse);
}

// Nothing is written here. ServeQueue sends the line from the next OnTimer, or once the answers
// still awaited are in. The command is the name rigctld's answer must begin with.
bool RigClient::Queue(std::string line, std::string command) {
    if (phase_ != Phase::Connected) return false;
    queue_.push_back({std::move(line), std::move(command)});
    return true;
}

void RigClient::StartConnection(Moment now) {
    OpenResult opened = open_();
    if (opened.err != 0) {
        Drop(std::strerror(opened.err), now);
        return;
    }
    socket_ = std::move(opened.socket);
    if (opened.inProgress) {
        phase_ = Phase::Connecting;
        connectDeadline_ = now + kConnectTimeout;
    } else {
        BecomeConnected(now);
    }
}

void RigClient::BecomeConnected(Moment now) {
    phase_ = Phase::Connected;
    problem_.clear();
    oneRequestAnswered_ = false;
    nextPoll_ = now;
    ServeQueue(now);
}

void RigClient::Drop(std::string reason, Moment now) {
    socket_.Close();
    phase_ = Phase::Waiting;
    retryAt_ = now + kRetryInterval;
    queue_.clear();
    outstanding_.clear();
    unsent_.clear();
    reader_.Clear();
    frequencyHz_.reset();
    mode_.clear();
    problem_ = std::move(reason);
    garbled_ = false;
}

void RigClient::DropGarbled(std::string reason, Moment now) {
    Drop(std::move(reason), now);
    garbled_ = true;
}

void RigClient::ServeQueue(Moment now) {
    if (phase_ != Phase::Connected || !outstanding_.empty()) return;
    if (queue_.empty() && now >= nextPoll_) {
        QueuePoll();
        lastPoll_ = now;
        nextPoll_ = NextPollAfter(now);
    }
    if (queue_.empty()) return;
    for (Request& r : queue_) unsent_ += r.line;
    outstanding_ = std::move(queue_);
    queue_.clear();
    answerDeadline_ = now + kAnswerTimeout;
    Flush(now);
}

// The poll at a second is followed by one half a second later, and that one by the next
// second's, which the second itself sends; without seconds, one every interval.
Moment RigClient::NextPollAfter(Moment now) const {
    if (!second_ || now - *second_ >= kSecond) return now + kPollInterval;
    if (now - *second_ < kPollInterval / 2) return *second_ + kPollInterval;
    return *second_ + kSecond + kSecondLate;
}

void RigClient::QueuePoll() {
    if (pollsInOne_) {
        queue_.push_back({std::string(kPollRequest), std::string(kPollCommand)});
        return;
    }
    queue_.push_back({"+f\n", "get_freq"});
    queue_.push_back({"+m\n", "get_mode"});
}

void RigClient::Flush(Moment now) {
    const IoResult sent = SendSome(socket_, unsent_);
    if (sent.err != 0) {
        Drop(std::strerror(sent.err), now);
        return;
    }
    unsent_.erase(0, sent.bytes);
}

void RigClient::ReadAnswers(Moment now) {
    std::string arrived;
    const IoResult read = ReadAvailable(socket_, arrived, kReadPerWakeBytes);
    reader_.Feed(arrived);
    while (std::optional<RigAnswer> answer = reader_.Next()) {
        if (OneRequestUnknown(*answer)) {
            // Made afresh at once, without the stray answers, and polled the older way.
            pollsInOne_ = false;
            Drop("rigctld does not know get_vfo_info", now);
            retryAt_ = now;
            return;
        }
        if (outstanding_.empty() || answer->command != outstanding_.front().command) {
            DropGarbled("rigctld answered a request not asked", now);
            return;
        }
        garbled_ = false;
        Apply(*answer);
        outstanding_.pop_front();
        // Each answer that comes shows rigctld at work: the next has its second from now.
        answerDeadline_ = now + kAnswerTimeout;
    }
    if (read.err != 0) {
        Drop(std::strerror(read.err), now);
    } else if (read.closed) {
        Drop("rigctld closed the connection", now);
    } else if (reader_.PendingBytes() > kMaxPendingAnswerBytes) {
        DropGarbled("rigctld's answers cannot be read", now);
    } else {
        ServeQueue(now);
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
