// The run-time error report.
#include "sys/run_time_error.h"

#include <string>

#include "sys/program_exit.h"

namespace talven {

void RunTimeError(int dosCode) {
    throw ProgramExit{dosCode, "Runtime error " + std::to_string(dosCode), true};
}

void RunTimeFileError(int errnoValue, FileOperation operation) {
    RunTimeError(DosErrorCode(errnoValue, operation));
}

}  // namespace talven
