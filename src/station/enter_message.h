// Which message Enter sends first when it also sends CW: by the operating mode (calling CQ
// or answering others) and what the entry fields hold.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace talven {

enum class OperatingMode { Run, SearchAndPounce };

// What Enter finds.
struct EnterSituation {
    bool callTyped = false;
    bool numberTyped = false;
    bool inNumberField = false;
    bool callAccepted = false;  // the call, completed, may be logged
    bool exchangeSent = false;  // the number to send has gone out in this QSO
    bool callChanged = false;   // a call has gone out in this QSO and the field now holds another
};

// The function keys whose messages go out, in this order, as one message; none: nothing.
struct EnterMessageKeys {
    std::array<int, 2> keys{};
    int count = 0;
    bool operator==(const EnterMessageKeys&) const = default;
};

EnterMessageKeys EnterMessage(OperatingMode mode, const EnterSituation& situation);

// What has gone out in the QSO being typed: the call last sent, and whether the number to
// send has. Both are forgotten when the QSO is logged or dropped.
struct QsoSent {
    std::string call;
    bool exchange = false;

    // A message text went out with the call field as it was.
    void Note(std::string_view messageText, std::string_view callField);
    bool CallChanged(std::string_view callField) const { return !call.empty() && call != callField; }
};

}  // namespace talven
