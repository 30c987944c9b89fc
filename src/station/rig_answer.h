// Answers of rigctld's extended protocol, taken from the stream as far as they have come.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talven {

// One extended answer: "name: args", then "Key: value" lines, then "RPRT code".
struct RigAnswer {
    std::string command;             // the long command name the answer is for ("get_freq")
    std::vector<std::string> lines;  // between the first line and the RPRT line
    int code = 0;                    // 0 for success, a negative hamlib error otherwise

    // The value of a "key: value" line, or nullopt.
    std::optional<std::string> Value(std::string_view key) const;
};

// Collects bytes as they arrive; an answer is handed out once its RPRT line is complete.
class RigAnswerReader {
public:
    void Feed(std::string_view bytes) { pending_.append(bytes); }
    std::optional<RigAnswer> Next();
    std::size_t PendingBytes() const { return pending_.size(); }
    void Clear() { pending_.clear(); }

private:
    std::string pending_;
};

// A frequency as rigctld writes it, in any of its forms ("14030000", "14030000.000000",
// "1.403e7", "1.403E+07"), to the nearest hertz; nothing for a value that is no
// frequency, so that a form not understood is refused rather than read wrong.
std::optional<long long> ReadRigHz(std::string_view text);

}  // namespace talven
