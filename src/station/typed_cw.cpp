// The keys of typed CW, what waits for the keyer, and the line.
#include "station/typed_cw.h"

#include <cctype>

#include "station/messages.h"

namespace talven {

// Keeps handed-over and waiting characters in one string, with waiting_ marking the boundary from
// the end: Typed and TakeBack work at the end, while Hand only moves the boundary.
std::optional<char> TypedCw::SignFor(std::uint8_t key) {
    if (key >= 0x80) return std::nullopt;
    const char sign = static_cast<char>(std::toupper(key));
    if (!KeyerCanSend(sign)) return std::nullopt;
    return sign;
}

void TypedCw::Typed(char sign) {
    line_ += sign;
    ++waiting_;
    const std::size_t over = line_.size() > kLineKept ? line_.size() - kLineKept : 0;
    // Waiting characters are never trimmed: with 85 in the line and 83 waiting, 2 go, not 5.
    line_.erase(0, std::min(over, line_.size() - waiting_));
}

bool TypedCw::TakeBack() {
    if (waiting_ == 0) return false;
    line_.pop_back();
    --waiting_;
    return true;
}

void TypedCw::TakenBackByKeyer() {
    if (line_.size() > waiting_) line_.erase(line_.size() - waiting_ - 1, 1);
}

std::optional<char> TypedCw::Hand() {
    if (waiting_ == 0) return std::nullopt;
    // With 5 characters and 2 waiting, this returns index 3 and leaves 1 waiting.
    return line_[line_.size() - waiting_--];
}

}  // namespace talven
