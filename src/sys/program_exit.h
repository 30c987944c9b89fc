// Ending the program: one exception carrying the exit code and what is to be printed once
// the terminal is back as it was.
#pragma once

#include <string>

namespace talven {

struct ProgramExit {
    int code = 0;
    std::string message;  // printed on the plain terminal after the screen is restored
    // The screen is to be reset to the plain one (light gray on black, blank) before the
    // program ends, as a failure report does; the main loop does it on the way out.
    bool resetScreen = false;
};

}  // namespace talven
