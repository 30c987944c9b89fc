// Opening and setting up a keyer's serial line, and its reads and writes.
#include "sys/serial_line.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace talven {
namespace {

// A modem line set or cleared; a device without modem lines is no failure.
int SetModemLine(int fd, unsigned long request, int line) {
    if (::ioctl(fd, request, &line) == 0) return 0;
    return errno == ENOTTY || errno == EINVAL ? 0 : errno;
}

}  // namespace

SerialLine::SerialLine(SerialLine&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

SerialLine& SerialLine::operator=(SerialLine&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

int SerialLine::Open(const std::string& path) {
    Close();
    // No controlling terminal taken, and an open that never waits for carrier.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    if (::isatty(fd) == 0) {
        ::close(fd);
        return ENOTTY;
    }
    if (const int err = SetKeyerLine(fd); err != 0) {
        ::close(fd);
        return err;
    }
    fd_ = fd;
    return 0;
}

void SerialLine::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

IoResult SerialLine::Write(std::string_view bytes) const {
    IoResult result;
    if (bytes.empty()) return result;
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n >= 0) result.bytes = static_cast<std::size_t>(n);
    else if (errno != EAGAIN && errno != EINTR) result.err = errno;
    return result;
}

IoResult SerialLine::Read(std::string& into, std::size_t maxBytes) const {
    IoResult result;
    std::array<char, 256> buffer{};
    while (result.bytes < maxBytes) {
        const std::size_t want = std::min(buffer.size(), maxBytes - result.bytes);
        const ssize_t n = ::read(fd_, buffer.data(), want);
        if (n > 0) {
            into.append(buffer.data(), static_cast<std::size_t>(n));
            result.bytes += static_cast<std::size_t>(n);
            continue;
        }
        if (n == 0) {
            // A line hung up reads as its end.
            result.closed = true;
        } else if (errno == EAGAIN || errno == EINTR) {
            result.nothing = result.bytes == 0;
        } else {
            result.err = errno;
        }
        break;
    }
    return result;
}

bool IsTerminalOf(const std::string& path, std::initializer_list<int> fds) {
    struct stat device {};
    if (::stat(path.c_str(), &device) != 0 || !S_ISCHR(device.st_mode)) return false;
    constexpr unsigned ControllingTerminalMajor = 5, ControllingTerminalMinor = 0;
    if (device.st_rdev == makedev(ControllingTerminalMajor, ControllingTerminalMinor)) return true;
    for (const int fd : fds) {
        struct stat own {};
        if (::fstat(fd, &own) == 0 && S_ISCHR(own.st_mode) && own.st_rdev == device.st_rdev) return true;
    }
    return false;
}

int SetKeyerLine(int fd) {
    termios line{};
    if (::tcgetattr(fd, &line) != 0) return errno;
    ::cfmakeraw(&line);
    line.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    line.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CRTSCTS | HUPCL);
    // Two stop bits; the line's own carrier is not waited for.
    line.c_cflag |= CS8 | CSTOPB | CREAD | CLOCAL;
    // A read that finds nothing says so (EAGAIN) rather than reading as the line's end.
    line.c_cc[VMIN] = 1;
    line.c_cc[VTIME] = 0;
    if (::cfsetispeed(&line, B1200) != 0 || ::cfsetospeed(&line, B1200) != 0) return errno;
    if (::tcsetattr(fd, TCSANOW, &line) != 0) return errno;
    // What the device sent before this open belongs to no request of ours.
    ::tcflush(fd, TCIFLUSH);
    if (const int err = SetModemLine(fd, TIOCMBIS, TIOCM_DTR); err != 0) return err;
    return SetModemLine(fd, TIOCMBIC, TIOCM_RTS);
}

}  // namespace talven
