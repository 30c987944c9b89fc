// What terminals send for the keyboard, decoded into the key codes the program reads: a
// character, or 0 followed by a scan code for an extended key.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace talven {

// Fed the bytes as they arrive, with the time of arrival in milliseconds. Bytes that may be
// the start of a longer sequence are held; once no further byte has come for
// EscTimeoutMs they are taken as they stand (a lone Esc is the Esc key). Sequences it
// does not know are swallowed whole, never passed on as typed characters.
class KeyDecoder {
public:
    static constexpr int EscTimeoutMs = 25;

    // eightBitMeta: a character 0x80 above a letter is Alt+letter (xterm's 8-bit meta
    // form) rather than the accented letter it also is.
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
    // Decodes held bytes from the front; final: nothing more will complete them.
    void Decode(bool final);
    // Length of the escape sequence at the front of the held bytes (keys queued), or 0
    // when it is not complete yet.
    std::size_t DecodeEscape(std::string_view s, bool final);
    std::size_t DecodeUtf8(std::string_view s, bool final);
    void Plain(std::uint8_t byte);
    void Extended(int scanCode);

    bool eightBitMeta_;
    std::string held_;
    std::deque<std::uint8_t> keys_;
    std::int64_t lastByteMs_ = 0;
    bool afterCr_ = false;  // the last byte was CR: an LF right after it is the same Enter
    bool break_ = false;
};

}  // namespace talven
