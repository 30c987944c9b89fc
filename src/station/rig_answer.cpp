// Cutting rigctld's extended answers out of the byte stream.
#include "station/rig_answer.h"

#include <charconv>
#include <cmath>

namespace talven {
namespace {

constexpr std::string_view kReportPrefix = "RPRT ";
// Beyond any radio's dial, and well within what a double holds to the hertz.
constexpr double kMaxHz = 1e12;

std::string_view WithoutCarriageReturn(std::string_view line) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

// The caller has already matched the prefix, which is cut off here without a check. What follows
// must be a number to its last character: "RPRT -11" gives -11, "RPRT 0x" gives -1.
int ReportCode(std::string_view line) {
    line.remove_prefix(kReportPrefix.size());
    int code = 0;
    const auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), code);
    // A report that cannot be read is no success.
    return ec == std::errc() && ptr == line.data() + line.size() ? code : -1;
}

}  // namespace

std::optional<long long> ReadRigHz(std::string_view text) {
    double hz = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), hz);
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(hz)) return std::nullopt;
    // Tested before rounding, so 0.7 is refused instead of becoming 1 Hz, and the rounded value
    // fits a long long.
    if (hz < 1 || hz > kMaxHz) return std::nullopt;
    return std::llround(hz);
}

std::optional<std::string> RigAnswer::Value(std::string_view key) const {
    for (const std::string& line : lines) {
        const std::string_view l = line;
        // The colon must follow the key directly, so "Mode" does not match a line "Model: x". The
        // length test comes first and keeps the index inside the line.
        if (l.size() > key.size() && l.starts_with(key) && l[key.size()] == ':') {
            std::string_view value = l.substr(key.size() + 1);
            while (value.starts_with(' ')) value.remove_prefix(1);
            return std::string(value);
        }
    }
    return std::nullopt;
}

std::optional<RigAnswer> RigAnswerReader::Next() {
    RigAnswer answer;
    std::size_t start = 0;
    bool first = true;
    for (;;) {
        const std::size_t end = pending_.find('\n', start);
        // The unfinished answer is discarded but its bytes stay in pending_, so the next call
        // reads it again from its first line.
        if (end == std::string::npos) return std::nullopt;
        const std::string_view line = WithoutCarriageReturn(std::string_view(pending_).substr(start, end - start));
        start = end + 1;
        if (line.starts_with(kReportPrefix)) {
            answer.code = ReportCode(line);
            // The line is a view into pending_, so its code is read before this erase. Bytes of a
            // following answer stay for the next call.
            pending_.erase(0, start);
            return answer;
        }
        if (first) {
            // "get_freq: " gives "get_freq"; a line without a colon is taken whole.
            answer.command = std::string(line.substr(0, line.find(':')));
            first = false;
        } else {
            answer.lines.emplace_back(line);
        }
    }
}

}  // namespace talven
