// The run-time error report: a failed file operation ends the program with its number.
#pragma once

#include "screen/console.h"
#include "sys/dos_errors.h"

namespace talven {

// Resets the screen and ends the program with "Runtime error N" and exit code N.
[[noreturn]] void RunTimeError(Console& con, int dosCode);
// The same for a failed system call, its errno mapped to the program's numbers.
[[noreturn]] void RunTimeFileError(Console& con, int errnoValue, FileOperation operation);

}  // namespace talven
