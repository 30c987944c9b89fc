// What terminals send for the keyboard, decoded into the key codes the program reads: a
// character, or 0 followed by a scan code for an extended key.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace talven {

struct DecodeOptions {
    // A character 0x80 above a letter is Alt+letter (xterm's 8-bit meta form) rather than
    // the accented letter it also is.
    bool eightBitMeta = false;
    // The terminal has gone silent: bytes that could begin a longer sequence are taken as
    // they stand (a lone Esc is the Esc key, an unfinished sequence is dropped).
    bool silenceFollows = false;
};

struct DecodeResult {
    std::size_t used = 0;  // bytes taken from the front; 0 while more bytes are needed
    std::vector<std::uint8_t> keys;
    bool breakRequested = false;  // Ctrl+C, which is not a key
    bool NeedMore() const { return used == 0; }
};

// Decodes the key (or the sequence that gives none) at the front of bytes. Sequences it
// does not know are taken whole, never passed on as typed characters.
DecodeResult DecodeKey(std::string_view bytes, DecodeOptions options = {});

// Fed the bytes as they arrive, with the time of arrival in milliseconds, it holds those
// that may be the start of a longer sequence until no further byte has come for
// EscTimeoutMs; that silence is all that tells a lone Esc from the start of a sequence.
class KeyDecoder {
public:
    static constexpr int EscTimeoutMs = 25;

    explicit KeyDecoder(bool eightBitMeta = false) : eightBitMeta_(eightBitMeta) {}

    void Feed(std::string_view bytes, std::int64_t nowMs);
    // Held bytes are waiting to be completed, until PendingDeadline.
    bool Pending() const { return !held_.empty(); }
    std::int64_t PendingDeadline() const { return lastByteMs_ + EscTimeoutMs; }
    // Takes the held bytes as they stand if their deadline has come.
    void Expire(std::int64_t nowMs);

    bool HasKey() const { return !keys_.empty(); }
    std::uint8_t PopKey();
    // Ctrl+C was typed; it is not queued as a key.
    bool BreakRequested() const { return break_; }

private:
    // Decodes held bytes from the front; silence: nothing more will complete them.
    void Decode(bool silence);

    bool eightBitMeta_;
    std::string held_;
    std::deque<std::uint8_t> keys_;
    std::int64_t lastByteMs_ = 0;
    bool afterCr_ = false;  // the last byte was CR: an LF right after it is the same Enter
    bool break_ = false;
};

}  // namespace talven
