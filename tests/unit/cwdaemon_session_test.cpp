// cwdaemon's protocol without a socket: the datagrams of each request, the echo that ends
// the sending, late echoes, replies that are none, and the deadline of a silent keyer.
#include <gtest/gtest.h>
#include <string>

#include "station/cwdaemon_session.h"

namespace talven {
namespace {

TEST(CwdaemonSession, RequestsAreEscapeSequencesAndEachEchoRequestHasANewToken) {
    CwdaemonSession session(28);
    EXPECT_EQ(CwdaemonSession::SpeedRequest(30),
              "\x1b"
              "230");
    EXPECT_EQ(CwdaemonSession::AbortRequest(),
              "\x1b"
              "4");
    const std::string first = session.EchoRequest();
    const std::string second = session.EchoRequest();
    EXPECT_TRUE(first.starts_with("\x1bh")) << first;
    EXPECT_NE(first, second);
    EXPECT_EQ(session.SpeedWpm(), 28);
    EXPECT_EQ(CwdaemonSession(99).SpeedWpm(), 50) << "held to the keyer's range";
}

// What each datagram from the keyer does to a message being sent.
TEST(CwdaemonSession, OnlyTheEchoOfTheLastRequestEndsTheSending) {
    CwdaemonSession session(24);
    const std::string old = session.EchoRequest().substr(2);
    const std::string last = session.EchoRequest().substr(2);
    const struct {
        std::string datagram;
        CwdaemonSession::Reply reply;
        bool sending;
    } cases[] = {
        {"h" + old + "\r\n", CwdaemonSession::Reply::Stale, true},
        {"h" + last + "\n", CwdaemonSession::Reply::EndOfSending, false},
        {"h" + last + "\r\n", CwdaemonSession::Reply::EndOfSending, false},
        {"h" + last, CwdaemonSession::Reply::Unreadable, true},  // no line end
        {"h" + last + "\r\nh" + last + "\r\n", CwdaemonSession::Reply::Unreadable, true},
        {"CQ TEST\r\n", CwdaemonSession::Reply::Stale, true},  // a reply, not ours
        {std::string(CwdaemonSession::kMaxReplyBytes, 'x') + "\n", CwdaemonSession::Reply::Unreadable, true},
        {"", CwdaemonSession::Reply::Unreadable, true},
    };
    for (const auto& c : cases) {
        CwdaemonSession copy = session;
        copy.TextQueued("CQ TEST", MomentAtMs(0));
        EXPECT_EQ(copy.Take(c.datagram), c.reply) << c.datagram;
        EXPECT_EQ(copy.Sending(), c.sending) << c.datagram;
        EXPECT_EQ(copy.TextBeingSent(), c.sending ? "CQ TEST" : "") << c.datagram;
    }
}

TEST(CwdaemonSession, TextQueuedBehindTextExtendsTheSendingAndItsDeadline) {
    CwdaemonSession session(24);  // 50 ms a dot
    EXPECT_EQ(session.EchoDeadline(), CwdaemonSession::kNoDeadline);
    session.EchoRequest();
    session.TextQueued("TU", MomentAtMs(1000));
    const Moment first = session.EchoDeadline();
    // TU keys for 13 dots; its echo is given a second more.
    EXPECT_EQ(first, MomentAtMs(1000 + 13 * 50 + 1000));
    session.EchoRequest();
    session.TextQueued("QRZ", MomentAtMs(1500));
    EXPECT_EQ(session.TextBeingSent(), "TU QRZ");
    // QRZ, 37 dots, starts where TU ends.
    EXPECT_EQ(session.EchoDeadline(), first - 1000ms + 37 * 50ms + 1000ms);
    session.Aborted();
    EXPECT_FALSE(session.Sending());
    EXPECT_EQ(session.EchoDeadline(), CwdaemonSession::kNoDeadline);
}

TEST(CwdaemonSession, AFloodOfUnreadableDatagramsIsGarbledUntilAReplyComes) {
    CwdaemonSession session(24);
    const std::string echo = session.EchoRequest().substr(2);
    for (int i = 1; i < CwdaemonSession::kUnreadableLimit; ++i) session.Take("no line end");
    EXPECT_FALSE(session.Garbled());
    session.Take("no line end");
    EXPECT_TRUE(session.Garbled());
    session.ForgetUnreadable();
    EXPECT_FALSE(session.Garbled());
    for (int i = 1; i < CwdaemonSession::kUnreadableLimit; ++i) session.Take("x");
    session.Take("h" + echo + "\r\n");
    session.Take("x");
    EXPECT_FALSE(session.Garbled()) << "a reply between them starts the count afresh";
}

}  // namespace
}  // namespace talven
