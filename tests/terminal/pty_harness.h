// Running the real program in a pseudo-terminal and reading its screen back through a
// terminal emulator (libvterm): keys in, cells with glyphs and colours out, the exit
// status and the terminal's settings after the end.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <termios.h>
#include <utility>
#include <vector>

#include "support/pty_driver.h"

struct VTerm;
struct VTermScreen;

namespace talven::pty {

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(Rgb, Rgb) = default;
};

struct ScreenCell {
    char32_t glyph = ' ';
    Rgb fg, bg;
    int fgIndex = -1, bgIndex = -1;  // palette index (0-15), -1 for a direct or default colour
    bool blink = false;
};

using support::ExitStatus;

struct PtyOptions {
    std::string workDir;  // the program's current folder
    std::vector<std::pair<std::string, std::string>>
        env;  // added to the environment (COLORTERM, LD_PRELOAD, FAKETIME, ...)
    int cols = 80;
    int rows = 25;
    std::string binary = TALVEN_BINARY;
    std::vector<std::string> arguments;  // after the binary's name
    // Run in front of the binary, which becomes its last argument (a tracer, say).
    std::vector<std::string> commandPrefix;
};

class PtySession {
public:
    explicit PtySession(PtyOptions options);
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    void Send(std::string_view bytes);
    // Reads what the program has written, for at most milliseconds.
    void Pump(int milliseconds);
    // Pumps until the UTF-8 text stands at (x, y), 1-based, or the program has ended or
    // the time is up; true when it stands there.
    bool WaitForText(int x, int y, std::string_view text, int timeoutMs = 10000);
    // Pumps until the program has ended; true when it has.
    bool WaitForExit(int timeoutMs = 10000);
    // Set once the program has ended.
    std::optional<ExitStatus> Status() { return driver_.Status(); }

    std::string Text(int x, int y, int length) const;  // UTF-8
    ScreenCell CellAt(int x, int y) const;
    std::pair<int, int> Cursor() const;  // (x, y), 1-based
    bool AltScreen() const { return altScreen_; }
    // The pseudo-terminal's settings as they are now (after the end: as the program left them).
    termios Settings() const { return driver_.Settings(); }
    // Every byte the program has written.
    const std::string& Output() const { return output_; }

    void Resize(int cols, int rows);
    void Signal(int signal) { driver_.Signal(signal); }
    pid_t Pid() const { return driver_.Pid(); }

private:
    // Feeds the emulator what the program has written, waiting up to timeoutMs for it.
    void Take(int timeoutMs);
    static int OnTermProp(int prop, void* value, void* user);

    support::PtyDriver driver_;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    bool altScreen_ = false;
    std::string output_;
};

// The program run with standard input and output not on a terminal.
struct PlainRun {
    ExitStatus status;
    std::string out, err;
};
PlainRun RunWithoutTerminal(const std::string& workDir, const std::string& binary = TALVEN_BINARY);

}  // namespace talven::pty
