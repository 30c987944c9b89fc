// The run-time error report.
#include "sys/run_time_error.h"

#include <string>

#include "screen/primitives.h"
#include "sys/program_exit.h"

namespace talven {

void RunTimeError(Console& con, int dosCode) {
    ResetScreen(con);
    throw ProgramExit{dosCode, "Runtime error " + std::to_string(dosCode)};
}

void RunTimeFileError(Console& con, int errnoValue, FileOperation operation) {
    RunTimeError(con, DosErrorCode(errnoValue, operation));
}

}  // namespace talven
