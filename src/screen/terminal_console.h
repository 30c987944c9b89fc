// The console on a real terminal: raw mode on the alternate screen, the model rendered by
// sending only what changed, and the terminal's key sequences decoded into key codes.
#pragma once

#include "screen/console.h"

namespace talven {

class TerminalConsole : public Console {
public:
    TerminalConsole();
    ~TerminalConsole() override;

    bool KeyWaiting() override;
    std::uint8_t NextKey() override;
    void ToneOn(int hz) override;
    void ToneOff() override {}
    void Pause(int milliseconds) override;
    CalendarDate ReadDate() override;
    TimeOfDay ReadTime() override;
};

}  // namespace talven
