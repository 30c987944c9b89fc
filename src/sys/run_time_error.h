// The run-time error report: a failed file operation ends the program with its number.
#pragma once

#include "sys/dos_errors.h"

namespace talven {

// Ends the program with "Runtime error N" and exit code N, the screen reset first.
[[noreturn]] void RunTimeError(int dosCode);
// The same for a failed system call, its errno mapped to the program's numbers.
[[noreturn]] void RunTimeFileError(int errnoValue, FileOperation operation);

}  // namespace talven
