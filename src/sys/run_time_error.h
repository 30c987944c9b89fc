// The run-time error report: a failed file operation ends the program with its number.
#pragma once

#include <string>

#include "sys/dos_errors.h"

namespace talven {

// Ends the program with "Runtime error N: cannot <operation> <file> (<reason>)" and exit
// code N, the screen reset first; errnoValue is mapped to the program's numbers.
[[noreturn]] void RunTimeFileError(int errnoValue, FileOperation operation, const std::string& fileName);

}  // namespace talven
