// The radio, reached through rigctld's extended text protocol over TCP, driven by the main
// loop: it polls frequency and mode, sets the frequency and hands text to the radio's keyer.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "station/radio.h"
#include "station/rig_answer.h"
#include "sys/net_address.h"
#include "sys/net_socket.h"

namespace talven {

// Nothing here waits: the main loop's one wait watches Fd() for Wants() beside the
// terminal, until NextDeadline() at the latest, and hands what it found over with the
// moment on the console's monotonic clock. Requests go in batches, each batch in one write
// once the one before it is answered: rigctld answers in order, each answer naming its
// request. A poll asks for the frequency and the mode in one request (get_vfo_info), which
// rigctld answers in one write, so that a poll costs one wake-up for its answer, and the
// poll that falls on a second of the clock goes out on the wake-up that shows the second;
// a rigctld that does not know the request is asked for the two apart. An
// answer missing for a second drops the connection, which is tried again every few seconds.
class RigClient final : public Radio {
public:
    // Polls go at each second of the clock and half a second after it. A poll waiting for
    // the second is sent by its own timer this long after the second was due, should no
    // second come.
    static constexpr Span kPollInterval{500};
    static constexpr Span kSecond{1000};
    static constexpr Span kSecondLate{50};
    static constexpr Span kAnswerTimeout{1000};
    static constexpr Span kConnectTimeout{1000};
    static constexpr Span kRetryInterval{3000};

    // At most so much is read in one wake-up, and held of an answer not yet complete: a
    // peer that streams without end is read a piece at a time and dropped.
    static constexpr std::size_t kReadPerWakeBytes = 4096;
    static constexpr std::size_t kMaxPendingAnswerBytes = 4096;

    explicit RigClient(NetAddress address);
    // Opens its connection with open instead: a test's peer.
    explicit RigClient(SocketOpener open);

    int Fd() const override { return socket_.Fd(); }  // -1 while there is no connection
    Interest Wants() const override;
    void OnReady(const WatchedFd& found, Moment now) override;
    void OnTimer(Moment now) override;
    void SecondBegan(Moment now) override;
    // When OnTimer is next due; at or before now: at once.
    Moment NextDeadline() const override;

    bool Connected() const override { return phase_ == Phase::Connected; }
    bool Garbled() const override { return garbled_; }
    const std::string& Problem() const { return problem_; }  // why not connected
    std::optional<long long> FrequencyHz() const override { return frequencyHz_; }
    const std::string& Mode() const override { return mode_; }  // empty until known
    int LostAnswers() const { return lostAnswers_; }
    // False once this rigctld was found not to know get_vfo_info: it is polled with
    // get_freq and get_mode from then on.
    bool PollsInOneRequest() const { return pollsInOne_; }
    bool AwaitingAnswer() const { return !outstanding_.empty(); }

    // Each queues a request, sent by the next OnTimer or OnReady; false when not
    // connected (nothing is kept for a radio that may come back on another band).
    bool SetFrequency(long long hz) override;
    bool SendMorse(std::string_view text);
    bool SetMorseSpeed(int wpm);
    bool StopMorse();
    // A send_morse request not answered yet.
    bool MorsePending() const;

private:
    enum class Phase { Waiting, Connecting, Connected };
    struct Request {
        std::string line;     // as sent, newline included
        std::string command;  // the long name its answer opens with
    };

    bool Queue(std::string line, std::string command);
    void StartConnection(Moment now);
    void BecomeConnected(Moment now);
    void Drop(std::string reason, Moment now);
    // Drops a peer that sends what rigctld never does.
    void DropGarbled(std::string reason, Moment now);
    void ServeQueue(Moment now);
    void Flush(Moment now);
    void ReadAnswers(Moment now);
    void Apply(const RigAnswer& answer);
    void TakeFrequency(const std::optional<std::string>& value);
    void TakeMode(const std::optional<std::string>& value);
    // An answer that is not for the get_vfo_info asked first on a connection: a rigctld
    // that does not know it, having read its argument as requests of its own.
    bool OneRequestUnknown(const RigAnswer& answer) const;
    void QueuePoll();
    Moment NextPollAfter(Moment now) const;

    SocketOpener open_;
    Socket socket_;
    Phase phase_ = Phase::Waiting;
    Moment retryAt_{};
    Moment connectDeadline_{};
    Moment nextPoll_{};
    Moment lastPoll_{};
    std::optional<Moment> second_;  // when the clock's last second was seen to begin
    Moment answerDeadline_{};
    std::deque<Request> queue_;
    std::deque<Request> outstanding_;  // sent, in the order the answers come
    std::string unsent_;
    RigAnswerReader reader_;
    std::optional<long long> frequencyHz_;
    std::string mode_;
    std::string problem_ = "not connected yet";
    int lostAnswers_ = 0;
    bool garbled_ = false;
    bool pollsInOne_ = true;
    // get_vfo_info has been answered on this connection: what follows it is rigctld's.
    bool oneRequestAnswered_ = false;
};

}  // namespace talven
