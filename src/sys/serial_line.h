// A serial line to a keyer: opened without waiting at 1200 baud, 8 data bits, no parity,
// 2 stop bits, raw, DTR on and RTS off; bytes written and read without waiting.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "sys/net_socket.h"

namespace talven {

// Owns the line's descriptor and closes it.
class SerialLine {
public:
    SerialLine() = default;
    ~SerialLine() { Close(); }
    SerialLine(SerialLine&& other) noexcept;
    SerialLine& operator=(SerialLine&& other) noexcept;
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    // Opens the device and sets the line up; 0, or the errno of the step that failed.
    int Open(const std::string& path);
    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    void Close();

    // What the line takes at once.
    IoResult Write(std::string_view bytes) const;
    // Appends what has arrived, up to maxBytes. A device that has gone (EIO, ENXIO, a
    // hang-up) is an error, never "nothing".
    IoResult Read(std::string& into, std::size_t maxBytes) const;

private:
    int fd_ = -1;
};

// The device at path is the terminal of one of fds, however the path reaches it (a link,
// /proc/self/fd/0), or the controlling terminal's own name, /dev/tty, which always stands
// for the program's terminal. Nothing is opened: a serial keyer's lines stay as they are.
bool IsTerminalOf(const std::string& path, std::initializer_list<int> fds);

// Sets an open terminal device to the keyer's line: 1200 8N2, raw, no flow control, reads
// that never wait, DTR on and RTS off. A device without modem lines (a pseudo-terminal)
// keeps its settings without them. 0, or the errno of the step that failed.
int SetKeyerLine(int fd);

}  // namespace talven
