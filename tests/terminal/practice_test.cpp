// The real program practising in a pseudo-terminal with keys alone: the dated folder it
// makes, the callers read off row 24 and worked with the function keys, the sheet with the
// operator's figures on the screen and in the folder, and a contest's folder refused.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "practice/pileup.h"
#include "terminal/terminal_fixture.h"

namespace talven {
namespace {

using namespace talven::testing;

// A socket on a free loopback port where a keyer or a radio named in the settings would
// be: whatever reaches it can be told afterwards.
struct Listener {
    explicit Listener(int type) : fd(::socket(AF_INET, type | SOCK_NONBLOCK, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), length);
        if (type == SOCK_STREAM) ::listen(fd, 4);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~Listener() { ::close(fd); }
    // A datagram waiting, or a connection made.
    bool Reached(int type) const {
        if (type == SOCK_STREAM) {
            const int accepted = ::accept(fd, nullptr, nullptr);
            if (accepted >= 0) ::close(accepted);
            return accepted >= 0;
        }
        char byte = 0;
        return ::recv(fd, &byte, 1, MSG_DONTWAIT) >= 0;
    }
    int fd;
    int port = 0;
};

class PracticeTest : public TerminalTest {
protected:
    // Short messages at the top speed and nothing lost on the band, so that a QSO takes
    // a few seconds; a keyer, a radio and the station's other programs named, which a
    // practice must leave alone.
    PtyOptions Practice(std::vector<std::string> arguments) const {
        WriteFile(dir_ / "config/talven/talven.conf",
                  "[keyer]\nwpm = 50\naddress = 127.0.0.1:" + std::to_string(keyer.port) +
                      "\n[rig]\naddress = 127.0.0.1:" + std::to_string(rig.port) +
                      "\n[broadcast]\naddress = 127.0.0.1:" + std::to_string(others.port) +
                      "\n[messages]\nf1 = CQ\n[practice]\ndifficulty = 0\n");
        PtyOptions o = Options();
        o.rows = 24;
        o.env = {{"HOME", dir_.string()},
                 {"XDG_CONFIG_HOME", (dir_ / "config").string()},
                 {"XDG_STATE_HOME", (dir_ / "state").string()}};
        o.arguments = std::move(arguments);
        return o;
    }
    // Row 24 once something stands there and all of it has been keyed: the row has stood
    // still for longer than the slowest character takes, and the callers who start one
    // after another have all been heard.
    static std::string HeardOut(PtySession& s) {
        for (int i = 0; i < 300 && s.Text(1, 24, 79).find_first_not_of(' ') == std::string::npos; ++i) s.Pump(50);
        return RowWhenStill(s, 24);
    }
    static void WaitForNewAnswer(PtySession& s, const std::string& before) {
        for (int i = 0; i < 300 && s.Text(1, 24, 79) == before; ++i) s.Pump(50);
    }
    Listener keyer{SOCK_DGRAM};
    Listener rig{SOCK_STREAM};
    Listener others{SOCK_DGRAM};  // the station's other programs
};

TEST_F(PracticeTest, SeedSevenWorkedWithKeysAloneToAFinishedSheet) {
    PtySession s(Practice({"--practice", "--seed", "7"}));
    StartContest(s, false);
    ASSERT_TRUE(s.WaitForText(2, 23, "PRACTICE 0:0")) << s.Text(1, 23, 80);
    s.Send("\x1bOP");  // F1: CQ
    for (int qso = 0; qso < 2; ++qso) {
        const std::string heardCall = HeardOut(s);
        const std::size_t at = heardCall.find_first_not_of(' ');
        const std::string call = at == std::string::npos ? "" : heardCall.substr(at, heardCall.find(' ', at) - at);
        ASSERT_GE(call.size(), 4u) << heardCall;
        s.Send(call);
        s.Send("\x1b[15~");  // F5 and F2: the call and the number
        s.Send("\x1bOQ");
        WaitForNewAnswer(s, heardCall);
        // Its number as digits, whatever comes with it ("R", "TU", "5NN", T for 0).
        const std::string number = NumberIn(HeardOut(s), call);
        ASSERT_EQ(number.size(), 4u) << s.Text(1, 24, 80);
        s.Send(" " + number);
        const std::string heardNumber = s.Text(1, 24, 79);
        s.Send("\x1bOR");  // F3: the thanks, which draws the next callers
        s.Send("\r");      // logged
        ASSERT_TRUE(s.WaitForText(2, 23, "PRACTICE")) << s.Text(1, 23, 80);
        WaitForNewAnswer(s, heardNumber);
    }
    s.Send("\x1bx");
    s.Pump(100);
    s.Send("y");
    ASSERT_TRUE(s.WaitForText(1, 1, "TALVEN CONTEST practice", 15000)) << s.Text(1, 1, 80);
    EXPECT_EQ(s.Text(1, 8, 20), "QSOs logged     : 2 ");
    EXPECT_EQ(s.Text(1, 10, 20), "Verified score  : 2 ") << s.Text(1, 10, 80);
    // The operator's figures under the QSO lines: both calls and numbers right as first
    // logged, no repeat asked, a reaction measured, nothing busted.
    EXPECT_EQ(s.Text(1, 17, 17), "Figures      QSOs");
    for (const int row : {18, 19}) {
        EXPECT_EQ(s.Text(13, row, 5), "    2") << s.Text(1, row, 80);
        EXPECT_EQ(s.Text(27, row, 26), "    100%     100%     0.00") << s.Text(1, row, 80);
        EXPECT_EQ(s.Text(61, row, 19), " s       0        0") << s.Text(1, row, 80);
    }
    EXPECT_EQ(s.Text(1, 18, 7), "  whole");
    EXPECT_EQ(s.Text(1, 21, 20), "Busted calls    : 0 ");
    EXPECT_EQ(s.Text(1, 22, 20), "Wrong numbers   : 0 ");
    ASSERT_TRUE(s.WaitForText(1, 24, "The sheet is in Q1ABC.prc. Press a key."));
    s.Send(" ");
    ASSERT_TRUE(s.WaitForExit());
    EXPECT_EQ(s.Status()->code, 0);
    const std::string said = s.Output();
    const std::size_t at = said.find("talven: the practice is in ");
    ASSERT_NE(at, std::string::npos);
    const std::string folder = said.substr(at + 27, said.find_first_of("\r\n", at) - at - 27);
    EXPECT_TRUE(folder.starts_with((dir_ / "state/talven/practice/").string())) << folder;
    const std::string sheet = ReadFile(fs::path(folder) / "Q1ABC.prc");
    EXPECT_NE(sheet.find("Seed            : 7\r\n"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("Verified score  : 2\r\n"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("  right\r\n"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("\r\nBusted calls    : 0\r\nWrong numbers   : 0\r\n"), std::string::npos) << sheet;
    EXPECT_TRUE(fs::exists(fs::path(folder) / "Q1ABC.all"));
    // What the next practice offers as its own call.
    EXPECT_EQ(ReadFile(fs::path(folder) / "Talven.ini").substr(0, 7), "Q1ABC\r\n");
    EXPECT_FALSE(keyer.Reached(SOCK_DGRAM)) << "nothing went to the keyer of the settings";
    EXPECT_FALSE(rig.Reached(SOCK_STREAM)) << "nor to the radio";
    EXPECT_FALSE(others.Reached(SOCK_DGRAM)) << "nor were the practice's QSOs told to the station's other programs";
}

// A new dated folder keeps no own call: the practice offers that of the last practice
// that kept one, and Enter starts with it.
TEST_F(PracticeTest, ANewPracticeOffersTheOwnCallOfTheLastSoEnterStartsIt) {
    const fs::path practices = dir_ / "state/talven/practice";
    WriteFile(practices / "2026-12-19-090000/Talven.ini", "Q8OLD\r\n4\r\n0003\r\n");
    WriteFile(practices / "2026-12-20-100000/Talven.ini", "Q7XYZ\r\n4\r\n0007\r\n");
    fs::create_directories(practices / "2026-12-21-110000");  // ended before its quit
    fs::create_directories(practices / "zz-not-dated");
    PtySession s(Practice({"--practice", "--seed", "3"}));
    PassMemoryPrompt(s);
    ASSERT_TRUE(s.WaitForText(42, 7, "Q7XYZ")) << s.Text(27, 7, 30);
    s.Send("\r");
    ASSERT_TRUE(s.WaitForText(38, 10, "Q7XYZ log is not found. OK?")) << s.Text(27, 10, 50);
    s.Signal(SIGTERM);
    ASSERT_TRUE(s.WaitForExit());
}

TEST_F(PracticeTest, APracticeNeedsTwentyFourRows) {
    fs::create_directories(dir_ / "p");
    ExpectOneRowShortUntilItGrows(Practice({"--practice", "--seed", "1", (dir_ / "p").string()}), 24);
}

TEST_F(PracticeTest, AFolderWithAContestLogIsRefusedAndLeftAlone) {
    WriteFile(dir_ / "contest/Q1ABC.all", "a contest's log\r\n");
    PtySession s(Practice({"--practice", (dir_ / "contest").string()}));
    ASSERT_TRUE(s.WaitForExit());
    EXPECT_EQ(s.Status()->code, 1);
    EXPECT_NE(s.Output().find("holds a log that no practice made (Q1ABC.all)"), std::string::npos) << s.Output();
    EXPECT_EQ(ReadFile(dir_ / "contest/Q1ABC.all"), "a contest's log\r\n");
    EXPECT_FALSE(fs::exists(dir_ / "contest/.talven-practice"));
}

}  // namespace
}  // namespace talven
