// The keyer's serial line as the program leaves it, read back from the device: 1200 baud,
// 8 data bits, no parity, 2 stop bits, raw, no flow control, reads that never wait; and a
// device that is none, or is missing, refused with its reason.
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>

#include "support/fake_winkeyer.h"
#include "support/temp_folder.h"
#include "sys/serial_line.h"

namespace talven {
namespace {

// A pseudo-terminal keeps every setting of the line but the modem lines, which it has
// none of: DTR and RTS are asked for and cannot be read back here.
TEST(SerialLine, TheLineReadsBackAs1200BaudEightDataBitsNoParityTwoStopBitsRaw) {
    support::TempFolder dir;
    support::FakeWinkeyer keyer(dir.path() + "/ttyWK");
    SerialLine line;
    ASSERT_EQ(line.Open(keyer.Path()), 0);
    termios set{};
    ASSERT_EQ(::tcgetattr(line.Fd(), &set), 0);
    EXPECT_EQ(::cfgetospeed(&set), static_cast<speed_t>(B1200));
    EXPECT_EQ(::cfgetispeed(&set), static_cast<speed_t>(B1200));
    EXPECT_EQ(set.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_NE(set.c_cflag & CSTOPB, 0U) << "two stop bits";
    EXPECT_EQ(set.c_cflag & PARENB, 0U) << "no parity";
    EXPECT_EQ(set.c_cflag & CRTSCTS, 0U) << "no hardware flow control";
    EXPECT_NE(set.c_cflag & CREAD, 0U);
    EXPECT_NE(set.c_cflag & CLOCAL, 0U) << "no carrier waited for";
    EXPECT_EQ(set.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP), 0U) << "bytes through as they are";
    EXPECT_EQ(set.c_oflag & OPOST, 0U);
    EXPECT_EQ(set.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0U);
    EXPECT_EQ(set.c_cc[VMIN], 1);
    EXPECT_EQ(set.c_cc[VTIME], 0);
    EXPECT_NE(::fcntl(line.Fd(), F_GETFL) & O_NONBLOCK, 0) << "opened not to wait";
    int lines = 0;
    EXPECT_NE(::ioctl(line.Fd(), TIOCMGET, &lines), 0) << "a pseudo-terminal has no modem lines to read back";

    std::string read;
    EXPECT_TRUE(line.Read(read, 16).nothing) << "an empty line reads as nothing, not as its end";
    keyer.Unplug();
    const IoResult gone = line.Read(read, 16);
    EXPECT_TRUE(gone.err == EIO || gone.closed) << "unplugged reads as gone";
}

TEST(SerialLine, ADeviceThatIsNoTerminalOrIsMissingIsRefusedWithItsReason) {
    support::TempFolder dir;
    SerialLine line;
    EXPECT_EQ(line.Open(dir.path() + "/ttyUSB9"), ENOENT);
    EXPECT_EQ(line.Open("/dev/null"), ENOTTY);
    EXPECT_FALSE(line.IsOpen());
}

// A terminal is the program's own when it is the device of one of its descriptors, by
// any name, or the controlling terminal's name; another terminal, a device that is none
// and a file are not.
TEST(SerialLine, TheProgramsOwnTerminalIsToldByItsDeviceWhateverTheName) {
    support::TempFolder dir;
    support::FakeWinkeyer own(dir.path() + "/ttyOwn");
    support::FakeWinkeyer other(dir.path() + "/ttyOther");
    SerialLine line;
    ASSERT_EQ(line.Open(own.Path()), 0);
    const int fd = line.Fd();
    const struct {
        std::string path;
        bool own;
    } cases[] = {
        {own.Path(), true},   {"/proc/self/fd/" + std::to_string(fd), true},
        {"/dev/tty", true},   {other.Path(), false},
        {"/dev/null", false}, {dir.path() + "/missing", false},
        {dir.path(), false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsTerminalOf(c.path, {-1, fd}), c.own) << c.path;
    EXPECT_FALSE(IsTerminalOf(own.Path(), {})) << "no descriptor of the program's";
}

}  // namespace
}  // namespace talven
