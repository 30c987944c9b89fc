// Keying QSOs with Enter alone, and CQ repeated, against a real cwdaemon keying nothing:
// its debug output names each text it was sent, and a relay between the logger and it
// notes when each datagram passed, so that the pause is measured from its echo.
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "console/keys.h"
#include "scenario/harness.h"
#include "screen/station_line.h"
#include "station/station_link.h"
#include "support/daemon.h"
#include "sys/net_address.h"

namespace talven::testing {
namespace {

// Runs the headless logger against a started cwdaemon in real time and checks what its keys make
// it send, and when. The fixture points the station's keyer at a relay, whose thread passes
// datagrams both ways between the logger and cwdaemon and logs them under a mutex. The tests press
// keys through the scenario's console and wait between steps on cwdaemon's output and the keyer's
// state. After sc.Run() they compare the relay's log, the QSO count and the log file with what was
// expected.
constexpr int Wpm = 50;  // the fastest speed keeps the waits for cwdaemon short
constexpr int WaitMs = 20000;

NetAddress Loopback(int port) { return ParseNetAddress("127.0.0.1:" + std::to_string(port)).address; }

std::vector<std::string> CwdaemonArgs(int port) {
    return {"-n", "-d", "null", "-x", "n", "-y", "i", "-p", std::to_string(port)};
}

long long RealMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Forwards the logger's datagrams to cwdaemon and cwdaemon's back, noting when each passed.
class TimedRelay {
public:
    struct Passed {
        long long atMs;
        bool toCwdaemon;
        std::string bytes;
    };

    // Port 0 lets the kernel pick a free port, which getsockname reads back for Port(). The thread
    // starts last, since it polls both sockets from its first turn.
    explicit TimedRelay(int cwdaemonPort) {
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        near_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        EXPECT_EQ(::bind(near_, reinterpret_cast<sockaddr*>(&any), sizeof any), 0);
        socklen_t length = sizeof any;
        ::getsockname(near_, reinterpret_cast<sockaddr*>(&any), &length);
        port_ = ntohs(any.sin_port);
        far_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(static_cast<std::uint16_t>(cwdaemonPort));
        EXPECT_EQ(::connect(far_, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
        thread_ = std::thread([this] { Relay(); });
    }
    // The thread is joined before the sockets close, or it could poll a descriptor number already
    // given to something else. An idle thread sees the flag within one 10 ms poll.
    ~TimedRelay() {
        stop_ = true;
        thread_.join();
        ::close(near_);
        ::close(far_);
    }
    int Port() const { return port_; }
    // Returns a copy, so that callers can walk it while the relay's thread goes on appending.
    std::vector<Passed> Log() const {
        std::lock_guard lock(mutex_);
        return log_;
    }
    // When each datagram with these bytes passed.
    std::vector<long long> Times(bool toCwdaemon, std::string_view bytes) const {
        std::vector<long long> times;
        for (const Passed& p : Log())
            if (p.toCwdaemon == toCwdaemon && p.bytes.starts_with(bytes)) times.push_back(p.atMs);
        return times;
    }

private:
    void Relay() {
        sockaddr_in logger{};
        // Zero until the logger has sent something: before that there is no address to pass
        // cwdaemon's replies to, and they are dropped.
        socklen_t loggerLength = 0;
        while (!stop_) {
            pollfd fds[2] = {{near_, POLLIN, 0}, {far_, POLLIN, 0}};
            if (::poll(fds, 2, 10) <= 0) continue;
            char buffer[512];
            if (fds[0].revents & POLLIN) {
                loggerLength = sizeof logger;
                const ssize_t n =
                    ::recvfrom(near_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&logger), &loggerLength);
                if (n >= 0) Pass(true, buffer, n, [&] { ::send(far_, buffer, static_cast<std::size_t>(n), 0); });
            }
            // POLLERR is read too: recv takes the pending error off the socket, which would
            // otherwise make poll return at once again and again.
            if (fds[1].revents & (POLLIN | POLLERR)) {
                const ssize_t n = ::recv(far_, buffer, sizeof buffer, 0);
                if (n >= 0 && loggerLength != 0)
                    Pass(false, buffer, n, [&] {
                        ::sendto(near_, buffer, static_cast<std::size_t>(n), 0, reinterpret_cast<sockaddr*>(&logger),
                                 loggerLength);
                    });
            }
        }
    }
    template <class Forward>
    void Pass(bool toCwdaemon, const char* bytes, ssize_t n, Forward forward) {
        {
            // Logged before it is forwarded, so an echo's time is no later than the moment the
            // logger could receive it, and a pause counted from that echo cannot measure short
            // through the relay's own delay. The lock is released before the send.
            std::lock_guard lock(mutex_);
            log_.push_back({RealMs(), toCwdaemon, std::string(bytes, static_cast<std::size_t>(n))});
        }
        forward();
    }

    int near_ = -1, far_ = -1, port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<Passed> log_;
    std::thread thread_;
};

struct OperatingWithCwdaemon : ::testing::Test {
    OperatingWithCwdaemon() : OperatingWithCwdaemon(StartOnFreePort("cwdaemon", CwdaemonArgs, SOCK_DGRAM)) {}
    explicit OperatingWithCwdaemon(DaemonOnPort started) : cwdaemon(std::move(started.daemon)), relay(started.port) {
        EXPECT_TRUE(cwdaemon->WaitForOutput("starting generator")) << cwdaemon->Output();
        StationSettings settings;
        settings.keyer = Loopback(relay.Port());
        settings.wpm = Wpm;
        settings.enterSends = true;
        sc.lg->station = StationLink(settings);
    }
    // Searches all output since the start, so a text sent twice would match on its first request.
    // The quotes at both ends make the match exact: "TU Q1ABC" is not found inside "Q3BC TU
    // Q1ABC".
    bool Requested(std::string_view text) const {
        return cwdaemon->Output().find("request: \"" + std::string(text) + "\"") != std::string::npos;
    }
    // Enter, or whatever keys came before, until cwdaemon has keyed text to its end.
    HeadlessConsole& UntilKeyed(std::string_view text) {
        // Both halves are needed: the request appears while the text is still being keyed, and the
        // keyer is also idle before the text is sent. The condition owns a copy of the text, since
        // it may outlive the view passed in.
        return sc.con.WaitFor(
            [this, text = std::string(text)] { return Requested(text) && !sc.lg->station.keyer()->Sending(); }, WaitMs);
    }
    std::vector<std::string> TextsSent() const {
        std::vector<std::string> texts;
        for (const TimedRelay::Passed& p : relay.Log())
            if (p.toCwdaemon && !p.bytes.starts_with("\x1b")) texts.push_back(p.bytes);
        return texts;
    }

    std::unique_ptr<Daemon> cwdaemon;
    TimedRelay relay;
    Scenario sc;
};

using Texts = std::vector<std::string>;

// The 12 typed for the first station is logged as 0102 and the 34 for the second as 0304; the
// numbers sent are 0001 and then 0201.
TEST_F(OperatingWithCwdaemon, ARunQsoWithEnterAloneAndACorrectedCallSentBackBeforeTheThanks) {
    sc.StartUp("Q1ABC", "0001").Key(EnterCode);
    UntilKeyed("CQ TEST Q1ABC Q1ABC TEST").Type("Q2AA").Key(EnterCode);
    UntilKeyed("Q2AA 0001").Type("12").Key(EnterCode);
    UntilKeyed("TU Q1ABC").Type("Q3BB").Key(EnterCode);
    // The call was miscopied: corrected after the exchange went out, it goes back first.
    UntilKeyed("Q3BB 0201").Key(BackspaceCode).Key(BackspaceCode).Type("C").Key(' ').Type("34").Key(EnterCode);
    UntilKeyed("Q3BC TU Q1ABC");
    sc.Run();
    // The whole list is compared, so an extra text, a repeat or another order fails here even
    // though every UntilKeyed() was satisfied.
    EXPECT_EQ(TextsSent(), (Texts{"CQ TEST Q1ABC Q1ABC TEST", "Q2AA 0001", "TU Q1ABC", "Q3BB 0201", "Q3BC TU Q1ABC"}));
    ASSERT_EQ(sc.st().contest.QsoCount, 2);
    const std::string log = sc.ReadFile("Q1ABC.all");
    EXPECT_NE(log.find("  Q2AA        0001     0102      1\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("  Q3BC        0201     0304      1\r\n"), std::string::npos) << log;
}

TEST_F(OperatingWithCwdaemon, SearchAndPounceWithEnterAlone) {
    sc.StartUp("Q1ABC", "0001").Extended(AltM).Key(EnterCode);
    // Enter on empty fields gives the own call, as it does with the call typed.
    sc.con.WaitFor([&] { return TextsSent().size() == 1 && !sc.lg->station.keyer()->Sending(); }, WaitMs);
    sc.con.Type("Q2AA").Key(EnterCode);
    sc.con.WaitFor([&] { return TextsSent().size() == 2 && !sc.lg->station.keyer()->Sending(); }, WaitMs);
    sc.con.Type("12").Key(EnterCode);
    UntilKeyed("0001");
    sc.Run();
    EXPECT_EQ(TextsSent(), (Texts{"Q1ABC", "Q1ABC", "0001"}));
    EXPECT_EQ(sc.st().contest.QsoCount, 1);
}

// With dupes = b4, Enter on a duplicate in a run sends F6's "QSO B4" and logs nothing;
// Enter again works it, and only then is it logged, as a duplicate.
TEST_F(OperatingWithCwdaemon, ADuplicateIsToldQsoB4AndLoggedOnlyWhenEnterIsPressedAgain) {
    StationSettings settings = sc.lg->station.Settings();
    settings.dupes = DupeHandling::TellBefore;
    sc.lg->station = StationLink(settings);
    sc.StartUp("Q1ABC", "0001").Type("Q2AA").Key(' ').Type("12").Extended(F12);
    sc.con.Type("Q2AA").Key(EnterCode);
    UntilKeyed("QSO B4").Do([&] {
        EXPECT_EQ(sc.st().contest.QsoCount, 1) << "the duplicate is not logged";
        EXPECT_EQ(sc.st().entry.CallField, "Q2AA");
        EXPECT_NE(sc.Row(21).find(" DUPE "), std::string::npos) << sc.Row(21);
    });
    sc.con.Key(EnterCode);
    UntilKeyed("Q2AA 0201").Type("34").Key(EnterCode);
    UntilKeyed("TU Q1ABC");
    sc.Run();
    EXPECT_EQ(TextsSent(), (Texts{"QSO B4", "Q2AA 0201", "TU Q1ABC"}));
    ASSERT_EQ(sc.st().contest.QsoCount, 2);
    const std::string log = sc.ReadFile("Q1ABC.all");
    EXPECT_NE(log.find("  Q2AA        0201     0304      -\r\n"), std::string::npos) << log;
}

TEST_F(OperatingWithCwdaemon, ThreeCqsEachThePauseAfterCwdaemonsEchoUntilALetterStopsThem) {
    // A short CQ keeps the three of them short.
    StationSettings settings = sc.lg->station.Settings();
    // Changed in a copy of the station's own settings, so that the relay's address and the speed
    // carry over to the new link.
    settings.messages[0] = "CQ {MYCALL}";
    sc.lg->station = StationLink(settings);
    const std::string cq = "CQ Q1ABC";
    sc.StartUp("Q1ABC", "0001").Extended(F9);
    sc.con.WaitFor([&] { return relay.Times(true, cq).size() == 3; }, WaitMs);
    sc.con.Type("q");
    // The third CQ is keyed to its end, and a pause more passes: no fourth comes.
    sc.con.WaitFor([&] { return !sc.lg->station.keyer()->Sending(); }, WaitMs);
    // A condition that never holds makes this a plain wait, 500 ms longer than the 2000 ms pause.
    sc.con.WaitFor([] { return false; }, 2500);
    sc.Run();
    const std::vector<long long> sent = relay.Times(true, cq);
    const std::vector<long long> echoes = relay.Times(false, "htalven");
    ASSERT_EQ(sent.size(), 3u) << cwdaemon->Output();
    ASSERT_GE(echoes.size(), 3u) << "the third CQ was keyed to its end";
    // Starts at 1, as the first CQ has no echo before it. With echo 0 at 5000 and CQ 1 at 7010 the
    // pause is 2010 and passes; 1979 or 3500 would fail.
    for (std::size_t i = 1; i < 3; ++i) {
        // Each CQ followed the echo of the one before by the pause: never before it, and
        // not a pause counted from anything later.
        const long long pause = sent[i] - echoes[i - 1];
        EXPECT_GE(pause, 2000 - 20) << i;
        EXPECT_LT(pause, 2000 + 1500) << i;
    }
    EXPECT_EQ(sc.st().entry.CallField, "Q") << "the letter that stopped them is in the call field";
    EXPECT_EQ(sc.Row(StationRow).find("auto CQ"), std::string::npos) << sc.Row(StationRow);
}

}  // namespace
}  // namespace talven::testing
