// A WinKeyer as the tests stand in for it, on a pseudo-terminal pair: the program opens a
// link to the pair's terminal end as it would a USB serial device, and the fake speaks the
// keyer's side of the protocol on the other end, keying text on a clock handed in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <vector>

namespace talven::support {

class FakeWinkeyer {
public:
    static constexpr long long kIdle = std::numeric_limits<long long>::max();
    // The keyer's buffer, and the fill past which it raises XOFF (two-thirds).
    static constexpr std::size_t kBufferSize = 128;
    static constexpr std::size_t kXoffFill = kBufferSize * 2 / 3;

    // Plugged in at once, as devicePath (a link to the pair's terminal end). version is
    // what the host open returns (23: WinKeyer 2.3, 31: WinKeyer 3.1).
    explicit FakeWinkeyer(std::string devicePath, int version = 23);
    ~FakeWinkeyer();
    FakeWinkeyer(const FakeWinkeyer&) = delete;
    FakeWinkeyer& operator=(const FakeWinkeyer&) = delete;

    // Takes what the host wrote and keys what is due by nowMs, echoing each character as
    // its last element ends and sending a status byte at each change.
    void Serve(long long nowMs);
    // When the character being keyed ends; kIdle when nothing is.
    long long NextDeadlineMs() const;
    // The fake's end of the pair, to wait on in real time; -1 while unplugged.
    int Fd() const { return master_; }

    // The cable pulled: both ends closed and the device gone. Plugged back: a new pair at
    // the same path, as udev gives a replugged keyer its old name.
    void Unplug();
    void Plug();
    bool Plugged() const { return master_ >= 0; }
    // The operator on the paddle: break-in, which empties the buffer, until released.
    void PressPaddle();
    void ReleasePaddle();
    // Each sign echoed as its keying starts, as some keyers do, rather than at its end.
    void EchoEachSignAtItsStart() { echoAtStart_ = true; }
    // The speed knob moved: its byte, the speed above the knob's minimum.
    void TurnKnob(int aboveMinimum);

    const std::string& Path() const { return path_; }
    // Every byte the host wrote, across plugs, in order.
    const std::string& FromHost() const { return fromHost_; }
    // The characters keyed so far, in order.
    const std::string& Keyed() const { return keyed_; }
    bool HostOpen() const { return hostOpen_; }
    int Opens() const { return opens_; }
    int Closes() const { return closes_; }
    int Wpm() const { return wpm_; }
    // What the host set since the keyer was last plugged in (and came up with the values it
    // stores); -1: not set. The sidetone is its command's byte, the PTT times in 10 ms.
    int SidetoneByte() const { return sidetone_; }
    int Weight() const { return weight_; }
    int PttLead() const { return pttLead_; }
    int PttTail() const { return pttTail_; }
    bool Busy() const { return busy_; }
    // Text that came while the buffer was full, and was lost.
    std::size_t Overflowed() const { return overflowed_; }
    // The most characters the buffer held at once.
    std::size_t MostBuffered() const { return mostBuffered_; }
    // When each character was keyed to its end, on the clock handed to Serve.
    const std::vector<long long>& KeyedAtMs() const { return keyedAtMs_; }
    // When each text byte taken into the buffer came.
    const std::vector<long long>& TextCameAtMs() const { return textCameAtMs_; }
    // When busy last fell.
    long long IdleSinceMs() const { return idleSinceMs_; }

private:
    void TakeByte(std::uint8_t b, long long nowMs);
    void Command(std::uint8_t code, const std::string& args, long long nowMs);
    void StartNext(long long fromMs);
    void Reply(std::uint8_t b);
    void ReportStatus();
    long long CharacterMs(char c) const;

    std::string path_;
    int version_;
    int master_ = -1;
    int slave_ = -1;  // held open, so that the pair does not hang up between the host's opens
    std::string fromHost_;
    std::string keyed_;
    std::vector<long long> keyedAtMs_;
    std::vector<long long> textCameAtMs_;
    // A command being read: its code, the arguments it takes and those read so far.
    int pending_ = -1;
    std::size_t argsWanted_ = 0;
    std::string args_;
    std::deque<char> buffer_;
    bool keying_ = false;
    bool echoAtStart_ = false;
    char current_ = 0;
    long long currentEndMs_ = 0;
    int wpm_ = 20;
    int sidetone_ = -1;
    int weight_ = -1;
    int pttLead_ = -1;
    int pttTail_ = -1;
    int bufferedWpm_ = 0;  // a speed change inside the buffer, until cancelled
    int knobMin_ = 5;
    std::uint8_t knob_ = 0;
    std::uint8_t mode_ = 0;
    bool hostOpen_ = false;
    int opens_ = 0;
    int closes_ = 0;
    bool busy_ = false;
    bool breakIn_ = false;
    bool xoff_ = false;
    std::uint8_t lastStatus_ = 0xC0;
    std::size_t overflowed_ = 0;
    std::size_t mostBuffered_ = 0;
    long long idleSinceMs_ = 0;
    long long nowMs_ = 0;
};

}  // namespace talven::support
