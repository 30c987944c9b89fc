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
    // The message tells of a part of an orderly end that failed, on the standard error, so
    // that the end's own output stays apart from it.
    bool onStandardError = false;
};

}  // namespace talven
