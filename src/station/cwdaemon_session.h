// cwdaemon's protocol as a session without I/O: the datagrams of each request, what the
// datagrams that come back mean, and when the end of sending is overdue.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "sys/moment.h"

namespace talven {

// The keyer client sends what this gives and hands it every datagram that arrives; the
// session keeps what is being sent, the speed, and which echo ends the sending.
class CwdaemonSession {
public:
    static constexpr Moment kNoDeadline = Moment::max();
    // cwdaemon's replies are its echo of one of our requests and a line end: anything
    // longer is no reply of cwdaemon's.
    static constexpr std::size_t kMaxReplyBytes = 64;
    // So many datagrams that are no reply, without an echo between them, and the peer is
    // taken for something other than cwdaemon.
    static constexpr int kUnreadableLimit = 32;

    explicit CwdaemonSession(int speedWpm);

    // ESC 2 and a speed.
    static std::string SpeedRequest(int wpm);
    // ESC 4: stop what is being sent.
    static std::string AbortRequest();
    // ESC h and a token of a new number: from now on only its echo ends the sending.
    std::string EchoRequest();

    // The text and its echo request were sent: it counts as being sent from now, behind
    // whatever was before it.
    void TextQueued(std::string_view text, Moment now);
    // The speed request was sent.
    void SpeedSet(int wpm) { speedWpm_ = wpm; }
    // The abort request was sent: cwdaemon sends no echo for the text it dropped, and the
    // echo asked for last is stale from now.
    void Aborted();
    // Nothing is being sent any more (refused, or given up).
    void EndSending();

    enum class Reply { EndOfSending, Stale, Unreadable };
    // One datagram that came back.
    Reply Take(std::string_view datagram);
    // So many unreadable datagrams have come since the last echo that the peer is no cwdaemon.
    bool Garbled() const { return unreadable_ >= kUnreadableLimit; }
    // Forgets the unreadable datagrams counted, as for a new socket.
    void ForgetUnreadable() { unreadable_ = 0; }

    int SpeedWpm() const { return speedWpm_; }
    bool Sending() const { return sending_; }
    std::string_view TextBeingSent() const { return text_; }
    // When the echo of what is being sent is overdue.
    Moment EchoDeadline() const { return sending_ ? echoDeadline_ : kNoDeadline; }

private:
    int speedWpm_;
    bool sending_ = false;
    std::string text_;
    unsigned echoNumber_ = 0;  // each echo asked for is told from a late one by its number
    Moment echoDeadline_{};
    int unreadable_ = 0;
};

}  // namespace talven
