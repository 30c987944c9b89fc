// Which message Enter sends first when it also sends CW: by the operating mode (calling CQ
// or answering others) and what the entry fields hold.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace talven {

enum class OperatingMode { Run, SearchAndPounce };

// What Enter does in a run with a call already worked on this band in this tour: works it
// as any other, or first tells the station so ("QSO B4", F6) and leaves the operator to
// decide; the next Enter works it.
enum class DupeHandling { Work, TellBefore };

// F6, the message that tells a station it has been worked before.
constexpr int kBeforeKey = 6;

// What Enter finds.
struct EnterSituation {
    bool callTyped = false;
    bool numberTyped = false;
    bool inNumberField = false;
    bool callAccepted = false;  // the call, completed, may be logged
    bool exchangeSent = false;  // the number to send has gone out in this QSO
    bool callChanged = false;   // a call has gone out in this QSO and the field now holds another
    bool duplicate = false;     // the call, completed, is marked " DUPE "
    bool toldBefore = false;    // the call has been told "QSO B4" in this QSO
};

// The function keys whose messages go out, in this order, as one message; none: nothing.
struct EnterMessageKeys {
    std::array<int, 2> keys{};
    int count = 0;
    // Enter sends and does nothing more: the fields stay and nothing is logged.
    bool holds = false;
    bool operator==(const EnterMessageKeys&) const = default;
};

EnterMessageKeys EnterMessage(OperatingMode mode, const EnterSituation& situation,
                              DupeHandling dupes = DupeHandling::Work);

// What has gone out in the QSO being typed: the call last sent, whether the number to
// send has, and the call last told it was worked before. All are forgotten when the QSO
// is logged or dropped.
struct QsoSent {
    std::string call;
    bool exchange = false;
    std::string toldBefore;

    // A message text went out with the call field as it was.
    void Note(std::string_view messageText, std::string_view callField);
    bool CallChanged(std::string_view callField) const { return !call.empty() && call != callField; }
    bool ToldBefore(std::string_view callField) const { return !toldBefore.empty() && toldBefore == callField; }
};

}  // namespace talven
