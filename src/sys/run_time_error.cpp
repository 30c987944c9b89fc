// The run-time error report.
#include "sys/run_time_error.h"

#include <cstring>

#include "sys/program_exit.h"

namespace talven {
namespace {

const char* OperationVerb(FileOperation operation) {
    switch (operation) {
        case FileOperation::Open: return "open";
        case FileOperation::Create: return "create";
        case FileOperation::Read: return "read";
        case FileOperation::Write: break;
    }
    return "write";
}

}  // namespace

void RunTimeFileError(int errnoValue, FileOperation operation, const std::string& fileName) {
    const int code = DosErrorCode(errnoValue, operation);
    // The number is what the operator looks up; the file and the reason say what to mend.
    throw ProgramExit{code,
                      "Runtime error " + std::to_string(code) + ": cannot " + OperationVerb(operation) + " " +
                          fileName + " (" + std::strerror(errnoValue) + ")",
                      true};
}

}  // namespace talven
