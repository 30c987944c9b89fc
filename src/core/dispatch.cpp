// Key dispatch on the main screen.
#include "core/dispatch.h"

#include "core/clock.h"

namespace talven {

void IgnoreKey(Logger&) {}

void InitKeyTable(Logger&) {}

// The wait comes before the first test for a key, so the clock ticks at least once per call even
// when a key is already waiting.
void DispatchKey(Logger& lg) {
    do {
        ClockTick(lg);
        lg.con.Pause(40);
    } while (!lg.con.KeyWaiting());
    lg.st.LastKey = lg.con.NextKey();
}

void BackspaceKey(Logger&) {}
void SwitchField(Logger&) {}
void CallCharKey(Logger&) {}
void DigitKey(Logger&) {}
void ChangeBand(Logger&, int) {}
void ListCallQsos(Logger&) {}

}  // namespace talven
