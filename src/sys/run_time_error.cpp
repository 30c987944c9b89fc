// The run-time error report.
#include "sys/run_time_error.h"

#include <cerrno>
#include <string>

#include "sys/program_exit.h"

namespace talven {

void RunTimeError(int dosCode) {
    throw ProgramExit{dosCode, "Runtime error " + std::to_string(dosCode), true};
}

void RunTimeFileError(int errnoValue, FileOperation operation) {
    RunTimeError(DosErrorCode(errnoValue, operation));
}

std::string RefusalText(const std::string& name, FileRefusal refusal, std::size_t limit) {
    if (refusal == FileRefusal::TooLarge) return name + " is larger than " + std::to_string(limit >> 20) + " MB";
    return name + " is not a regular file";
}

void RunTimeRefusal(const std::string& name, FileRefusal refusal, std::size_t limit) {
    const int code = DosErrorCode(EACCES, FileOperation::Open);
    throw ProgramExit{code, "Runtime error " + std::to_string(code) + ": " + RefusalText(name, refusal, limit), true};
}

}  // namespace talven
