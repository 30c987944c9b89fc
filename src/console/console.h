// The console every screen, keyboard, speaker and clock access goes through: the screen
// model, and a backend that supplies keys, time and sound.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "console/screen_model.h"
#include "sys/wait_plan.h"

namespace talven {

struct CalendarDate {
    int year = 2001, month = 1, day = 1, weekday = 1;
};
struct TimeOfDay {
    int hour = 0, minute = 0, second = 0, hundredths = 0;
};

class Console {
public:
    virtual ~Console() = default;

    // Drawing goes to the model; the backend shows it when the program would wait.
    void SetWindow(int x1, int y1, int x2, int y2) { screen.SetWindow(x1, y1, x2, y2); }
    void MoveCursor(int x, int y) { screen.MoveCursor(x, y); }
    int CursorColumn() const { return screen.CursorColumn(); }
    void SetTextColour(int colour) { screen.SetTextColour(colour); }
    void SetBackColour(int colour) { screen.SetBackColour(colour); }
    void ClearWindow() { screen.ClearWindow(); }
    void WriteText(std::string_view text, int width = 0) { screen.WriteText(text, width); }
    void WriteNumber(long value, int width = 0) { screen.WriteNumber(value, width); }
    void WriteChar(std::uint8_t glyph) { screen.WriteChar(glyph); }
    void NewLine() { screen.NewLine(); }

    virtual bool KeyWaiting() = 0;
    // Waits for a key; an extended key gives 0, then its scan code at the next call.
    virtual std::uint8_t NextKey() = 0;
    virtual void ToneOn(int hz) = 0;
    virtual void ToneOff() = 0;
    virtual void Pause(int milliseconds) = 0;
    // The moment on the console's own monotonic clock, which no change of the time of day
    // moves: every timer above the console (the radio's poll, the keyer's timeouts) is set
    // by it and handed back to IdleWait as a deadline.
    virtual Moment MonotonicNow() = 0;
    // The main screen's idle wait: over when a key is waiting, when one of the plan's
    // descriptors is ready (marked with what was found), at the plan's deadline, or at the
    // clock's next full second, the first moment the screen can change on its own. The
    // second is taken from the clock at each wait, so a clock set forward or back shows
    // at the next second, and no wait is longer than one.
    virtual void IdleWait(WaitPlan& plan) = 0;
    virtual CalendarDate ReadDate() = 0;
    virtual TimeOfDay ReadTime() = 0;
    // The operating system stops ending the program on its own at Ctrl-Break; the
    // console reports it instead.
    virtual void BreakCheckOff() {}

    ScreenModel screen;
};

}  // namespace talven
