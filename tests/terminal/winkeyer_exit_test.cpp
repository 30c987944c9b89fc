// The real program keying through a WinKeyer on a pseudo-terminal pair: the keyer opened
// at the start, and the host close the last byte written to it on every way out that
// runs code, quit, Ctrl+C, SIGTERM and SIGHUP, with a message still being sent.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <pty.h>
#include <string>
#include <string_view>
#include <termios.h>
#include <unistd.h>

#include "support/fake_winkeyer.h"
#include "terminal/terminal_fixture.h"

namespace talven {
namespace {

using namespace talven::testing;
using support::FakeWinkeyer;

long long SteadyNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class WinkeyerExitTest : public TerminalTest {
protected:
    // Each run in a contest folder of its own.
    PtyOptions WithKeyer(const std::string& folder) const {
        WriteFile(dir_ / "config/talven/talven.conf", "[keyer]\naddress = serial:" + keyer_.Path() + "\n");
        PtyOptions o = Options();
        o.workDir = (dir_ / folder).string();
        fs::create_directories(o.workDir);
        o.env = {{"HOME", dir_.string()}, {"XDG_CONFIG_HOME", (dir_ / "config").string()}};
        return o;
    }
    // The program's output and the keyer served together, in real time.
    bool ServeUntil(PtySession& s, const std::function<bool()>& done, int limitMs = 10000) {
        for (int waited = 0; waited < limitMs; waited += 5) {
            keyer_.Serve(SteadyNowMs());
            if (done()) return true;
            s.Pump(5);
        }
        return done();
    }

    FakeWinkeyer keyer_{(dir_ / "ttyWK").string()};
};

TEST_F(WinkeyerExitTest, TheHostCloseIsTheLastByteWrittenOnEveryWayOut) {
    const struct {
        const char* way;
        int signal;        // 0: keys
        const char* keys;  // after the CQ is started
        int code;
    } cases[] = {
        {"quit", 0, "\x1bx", 0},
        {"Ctrl+C", 0, "\x03", 255},
        {"SIGTERM", SIGTERM, "", 143},
        {"SIGHUP", SIGHUP, "", 129},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        PtySession s(WithKeyer(c.way));
        StartContest(s, false);
        ASSERT_TRUE(ServeUntil(s, [&] {
            return keyer_.HostOpen() && s.Text(1, 23, 80).find("WK2.3") != std::string::npos;
        })) << s.Text(1, 23, 80);
        const int opens = keyer_.Opens();
        s.Send("\x1bOP");  // F1: the CQ
        ASSERT_TRUE(ServeUntil(s, [&] { return keyer_.Busy(); }));
        if (c.signal != 0) s.Signal(c.signal);
        else s.Send(c.keys);
        if (c.code == 0) {
            ASSERT_TRUE(ServeUntil(s, [&] { return s.Output().find("(Y/N)") != std::string::npos; }));
            s.Send("Y");
        }
        ASSERT_TRUE(ServeUntil(s, [&] { return s.Status().has_value(); }));
        ASSERT_TRUE(s.WaitForExit());  // and what it wrote last read
        keyer_.Serve(SteadyNowMs());
        EXPECT_EQ(s.Status()->code, c.code);
        EXPECT_TRUE(keyer_.FromHost().ends_with(std::string("\x00\x03", 2)))
            << ::testing::PrintToString(keyer_.FromHost().substr(keyer_.FromHost().size() - 8));
        EXPECT_FALSE(keyer_.HostOpen());
        EXPECT_EQ(keyer_.Opens(), opens);
        ExpectTerminalRestored(s);
    }
}

// A pseudo-terminal has no modem lines to read back: what the program asks of the line's
// DTR and RTS is read from its system calls instead, under strace.
TEST_F(WinkeyerExitTest, TheLineIsAskedForDtrOnAndRtsOff) {
    ASSERT_EQ(std::system("command -v strace >/dev/null 2>&1"), 0) << "strace is needed to read the line's ioctls";
    const std::string trace = (dir_ / "ioctl.trace").string();
    PtyOptions o = WithKeyer("traced");
    o.commandPrefix = {"strace", "-f", "-qq", "-e", "trace=ioctl", "-o", trace};
    PtySession s(o);
    StartContest(s, false);
    ASSERT_TRUE(ServeUntil(s, [&] { return keyer_.HostOpen(); })) << s.Text(1, 23, 80);
    // Quit by the keys: a signal would reach strace, not the program.
    s.Send("\x1bx");
    ASSERT_TRUE(ServeUntil(s, [&] { return s.Output().find("(Y/N)") != std::string::npos; }));
    s.Send("Y");
    ASSERT_TRUE(ServeUntil(s, [&] { return s.Status().has_value(); }));
    const std::string calls = ReadFile(trace);
    EXPECT_NE(calls.find("TIOCMBIS, [TIOCM_DTR]"), std::string::npos) << calls;
    EXPECT_NE(calls.find("TIOCMBIC, [TIOCM_RTS]"), std::string::npos) << calls;
    EXPECT_LT(calls.find("TIOCMBIS, [TIOCM_DTR]"), calls.find("TIOCMBIC, [TIOCM_RTS]"));
}

// The program's own terminal named as the keyer, by the controlling terminal's name or
// through its own descriptors, is refused at start: exit status 1, the reason said, and
// the terminal left at its speed and settings, as a fresh pseudo-terminal has them.
TEST_F(TerminalTest, TheOwnTerminalAsTheKeyerIsRefusedAndKeepsItsSpeed) {
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios fresh{};
    ::tcgetattr(slave, &fresh);
    ::close(master);
    ::close(slave);
    for (const char* device : {"/dev/tty", "/proc/self/fd/0", "serial:/proc/self/fd/1"}) {
        SCOPED_TRACE(device);
        PtyOptions o = Options();
        o.env = {{"HOME", dir_.string()}, {"XDG_CONFIG_HOME", (dir_ / "config").string()}};
        o.arguments = {"--keyer", device};
        PtySession s(o);
        ASSERT_TRUE(s.WaitForExit());
        ASSERT_TRUE(s.Status()->exited);
        EXPECT_EQ(s.Status()->code, 1);
        const std::string named = std::string(device).substr(std::string_view(device).starts_with("serial:") ? 7 : 0);
        EXPECT_NE(s.Output().find("talven: " + named + ": that is this program's own terminal"), std::string::npos)
            << s.Output();
        EXPECT_FALSE(s.AltScreen());
        const termios left = s.Settings();
        EXPECT_EQ(::cfgetospeed(&left), ::cfgetospeed(&fresh));
        EXPECT_EQ(::cfgetispeed(&left), ::cfgetispeed(&fresh));
        EXPECT_EQ(left.c_cflag, fresh.c_cflag);
        EXPECT_EQ(left.c_lflag, fresh.c_lflag);
        EXPECT_EQ(left.c_iflag, fresh.c_iflag);
    }
}

}  // namespace
}  // namespace talven
