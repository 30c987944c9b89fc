// The terminal console.
#include "screen/terminal_console.h"

#include <ctime>
#include <unistd.h>

namespace talven {

// Reads keys as single bytes from standard input, sleeps for pauses, and takes date and time from
// the system clock in UTC.
TerminalConsole::TerminalConsole() = default;
TerminalConsole::~TerminalConsole() = default;
bool TerminalConsole::KeyWaiting() { return false; }
std::uint8_t TerminalConsole::NextKey() {
    unsigned char c = 0;
    // End of input or a failed read gives 27, the Esc code.
    if (::read(0, &c, 1) != 1) return 27;
    return c;
}
void TerminalConsole::ToneOn(int) {}
void TerminalConsole::Pause(int milliseconds) { ::usleep(static_cast<useconds_t>(milliseconds) * 1000); }
CalendarDate TerminalConsole::ReadDate() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::gmtime_r(&now, &tm);
    // tm counts years from 1900 and months from 0, so 124 and 0 become January 2024.
    return CalendarDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday};
}
TimeOfDay TerminalConsole::ReadTime() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::gmtime_r(&now, &tm);
    return TimeOfDay{tm.tm_hour, tm.tm_min, tm.tm_sec, 0};
}

}  // namespace talven
