// The WinKeyer on a serial line as the contest keys' keyer: the line opened and set up,
// the session's bytes written while the line takes them, the keyer's bytes read, and a
// keyer unplugged found again when it comes back.
#pragma once

#include <string>

#include "station/morse_keyer.h"
#include "station/radio.h"
#include "station/winkeyer_session.h"
#include "sys/serial_line.h"

namespace talven {

// Driven by the main loop like the other clients: Fd() watched for Wants() (writing only
// while the session has bytes the keyer may take), OnTimer by NextDeadline().
class WinkeyerClient final : public MorseKeyer, public Polled {
public:
    // A device that cannot be opened, or has gone, is tried again this often.
    static constexpr Span kRetryInterval{2000};
    // At most so much is read in one wake-up, so that a chattering line leaves the keys
    // their turn.
    static constexpr std::size_t kReadPerWake = 256;

    WinkeyerClient(std::string path, int speedWpm, bool followKnob, WinkeyerSetUp setUp = {});
    // Host close, the last thing written to the line, on every way out.
    ~WinkeyerClient() override;
    WinkeyerClient(const WinkeyerClient&) = delete;
    WinkeyerClient& operator=(const WinkeyerClient&) = delete;

    int Fd() const override { return line_.Fd(); }
    Interest Wants() const override;
    void OnReady(const WatchedFd& found, Moment now) override;
    void OnTimer(Moment now) override;
    Moment NextDeadline() const override;

    bool Send(std::string_view text, Moment now) override;
    bool SendTyped(char sign, Moment now) override;
    void Abort(Moment now) override;
    bool ChangeSpeed(int steps, Moment now) override;
    int SpeedWpm() const override { return session_.SpeedWpm(); }
    bool Sending() const override { return session_.Sending(); }
    std::string_view TextBeingSent() const override { return session_.TextBeingSent(); }
    bool Answering() const override { return problem_.empty(); }
    std::optional<KeyerReport> TakeReport() override { return session_.TakeReport(); }
    std::size_t SentCount() const override { return session_.SentCount(); }
    // A backspace command goes out at the next wait, which watches for room to write it.
    bool TakeBack() override { return session_.TakeBack(); }
    bool TypesAhead() const override { return true; }
    std::string Name() const override;
    std::string Trouble() const override { return problem_; }

private:
    void TryOpen(Moment now);
    // The line failed or hung up: shown, and tried again later.
    void Lose(std::string problem, Moment now);
    void Flush(Moment now);
    void ReadBytes(Moment now);

    std::string path_;
    SerialLine line_;
    WinkeyerSession session_;
    std::string problem_;
    Moment retryDue_{};  // the first wait opens the line
};

}  // namespace talven
