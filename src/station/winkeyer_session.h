// The WinKeyer's serial protocol as a session without I/O: the bytes of each request, text
// held back while the keyer's buffer is full, and what each byte from the keyer means.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "station/morse_keyer.h"
#include "station/winkeyer_setup.h"
#include "sys/moment.h"

namespace talven {

// The keyer client writes what ToWrite gives and tells Written how much went; it hands
// Take every byte that arrives. The session keeps the speed, the text being sent, how much
// of it the keyer has echoed as keyed, and the keyer's last status.
class WinkeyerSession {
public:
    static constexpr Moment kNoDeadline = Moment::max();
    // The keyer's buffer holds 128 characters and raises XOFF at two-thirds; the status
    // takes a few byte times to come back, so fewer than that are ever unkeyed at once.
    static constexpr std::size_t kMostUnkeyed = 64;
    // The speed knob's bytes count from here, over this range.
    static constexpr int kKnobMinWpm = MorseKeyer::kMinSpeedWpm;
    static constexpr int kKnobRangeWpm = MorseKeyer::kMaxSpeedWpm - MorseKeyer::kMinSpeedWpm;
    // An open that gets no version back in this long finds no keyer.
    static constexpr Span kOpenAnswer{2000};

    // setUp is written at every open, after the speed.
    WinkeyerSession(int speedWpm, bool followKnob, WinkeyerSetUp setUp = {});

    // Host close: the keyer goes back to its own paddle and knob. Text held is dropped; a
    // command the line took only part of is finished first.
    std::string CloseRequest() const;

    // The line has just been opened: the keyer's parser is brought in step and the host
    // open asked for; text waits for its answer.
    void LineOpened(Moment now);
    // The line is gone: whatever was being sent is lost (reported as such).
    void LineLost(Moment now);
    bool Open() const { return version_ != 0; }
    // When the open asked for has gone unanswered too long.
    Moment OpenDeadline() const { return awaitingVersion_ ? openDeadline_ : kNoDeadline; }
    // The version byte the open returned (23: WinKeyer 2.3, 31: WinKeyer 3.1); 0 before.
    int Version() const { return version_; }

    // What may be written now: the commands, then text while the keyer takes more.
    std::string ToWrite() const;
    void Written(std::size_t bytes);
    bool WantsToWrite() const { return !ToWrite().empty(); }

    // Bytes that came from the keyer.
    void Take(std::string_view bytes, Moment now);

    // Text queued behind what is being sent, with a word space between; a typed sign
    // joins the text as it is.
    void Send(std::string_view text, Moment now);
    void SendTyped(char sign, Moment now);
    // Clear buffer: the keyer stops at once and forgets what it holds.
    void Abort(Moment now);
    // The last character not yet keyed is taken back; false when all has been keyed.
    bool TakeBack();
    void SetSpeed(int wpm);
    // The end of sending has not come by when it was due: given up as lost.
    void GiveUp(Moment now);

    int SpeedWpm() const { return speedWpm_; }
    bool Sending() const { return sending_; }
    std::string_view TextBeingSent() const { return text_; }
    std::size_t SentCount() const { return echoed_; }
    bool Busy() const { return busy_; }
    bool Xoff() const { return xoff_; }
    // When the end of what is being sent is overdue.
    Moment EndDeadline() const;
    std::optional<KeyerReport> TakeReport() { return reports_.Take(); }

private:
    void TakeStatus(std::uint8_t status, Moment now);
    void TakeKnob(std::uint8_t knob);
    void TakeEcho(std::uint8_t sign, Moment now);
    void SetUp();
    // A command to write before any text.
    void Queue(const std::string& command);
    void QueueText(std::string_view text, Moment now);
    void EndSending();

    int speedWpm_;
    bool followKnob_;
    WinkeyerSetUp setUp_;
    std::string commands_;                  // written before any text, as they act at once
    std::deque<std::size_t> commandSizes_;  // of each command in commands_, in order
    bool cut_ = false;                      // the first of them is partly written
    std::string held_;                      // text not yet written
    std::size_t unkeyed_ = 0;               // text written whose echo has not come
    bool awaitingVersion_ = false;
    Moment openDeadline_{};
    int version_ = 0;
    bool busy_ = false;
    bool busySeen_ = false;  // the keyer has been busy with the text being sent
    bool breakIn_ = false;
    bool xoff_ = false;
    bool sending_ = false;
    std::string text_;
    std::size_t echoed_ = 0;
    Moment endDeadline_{};
    KeyerReports reports_;
};

}  // namespace talven
