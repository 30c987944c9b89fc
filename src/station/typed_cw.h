// Typed CW: the keys that go out as CW while it is on, held until the keyer is free so that
// Backspace can take them back, and the line of what was typed, which the station line shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talven {

class TypedCw {
public:
    // Only the end of a long line is kept.
    static constexpr std::size_t kLineKept = 80;

    void Begin() {
        on_ = true;
        line_.clear();
        waiting_ = 0;
    }
    // What was typed still goes out.
    void End() { on_ = false; }
    // Nothing typed goes out any more.
    void Abort() {
        on_ = false;
        waiting_ = 0;
    }
    bool On() const { return on_; }

    // The sign a typed key goes out as: a capital letter, a digit, the word space or
    // punctuation the keyer has; none for any other key.
    static std::optional<char> SignFor(std::uint8_t key);

    void Typed(char sign);
    // Backspace: the last character typed, while it waits for the keyer. False when every
    // character has gone to the keyer.
    bool TakeBack();
    // The keyer took back the last character handed to it.
    void TakenBackByKeyer();
    // The next character for the keyer, now free; none when nothing waits.
    std::optional<char> Hand();
    bool Waiting() const { return waiting_ > 0; }
    std::string_view Line() const { return line_; }

private:
    bool on_ = false;
    std::string line_;
    std::size_t waiting_ = 0;  // the last characters of line_ not yet handed to the keyer
};

}  // namespace talven
