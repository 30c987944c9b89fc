// The run-time error report.
#include "sys/run_time_error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "sys/program_exit.h"

namespace talven {
namespace {

const char* OperationVerb(FileOperation operation) {
    switch (operation) {
        case FileOperation::Open: return "open";
        case FileOperation::Create: return "create";
        case FileOperation::Read: return "read";
        // Write leaves the switch for the return below, which also gives every path a value.
        case FileOperation::Write: break;
    }
    return "write";
}

}  // namespace

void RunTimeFileError(int errnoValue, FileOperation operation, const std::string& fileName) {
    // One number serves as both the exit code and the figure in the message.
    const int code = DosErrorCode(errnoValue, operation);
    // The number is what the operator looks up; the file and the reason say what to mend.
    throw ProgramExit{code,
                      "Runtime error " + std::to_string(code) + ": cannot " + OperationVerb(operation) + " " +
                          fileName + " (" + std::strerror(errnoValue) + ")",
                      true};
}

// Call this straight after the failure, before another replacement of the same name can make or
// remove the temporary. When the temporary is found, the operation passed in gives way to Create;
// an empty listing falls through to name.
FailedFileCall ReplacementFailedOn(const Folder& dir, const std::string& name, FileOperation operation) {
    const std::string temporary = Folder::TemporaryName(name);
    const std::vector<std::string> names = dir.Names();
    if (std::ranges::find(names, temporary) != names.end()) return {FileOperation::Create, temporary};
    return {operation, name};
}

// errnoValue comes in as an argument because listing the folder makes system calls that may change
// errno.
void RunTimeReplaceError(const Folder& dir, int errnoValue, FileOperation operation, const std::string& name) {
    const FailedFileCall failed = ReplacementFailedOn(dir, name, operation);
    RunTimeFileError(errnoValue, failed.operation, failed.file);
}

std::string RefusalReason(FileRefusal refusal, std::size_t limit) {
    // The shift divides by 1048576 and rounds down: 4194304 gives 4, 1572864 gives 1, and a limit
    // under 1048576 would read as 0.
    if (refusal == FileRefusal::TooLarge) return "larger than " + std::to_string(limit >> 20) + " MB";
    return "not a regular file";
}

std::string RefusalText(const std::string& name, FileRefusal refusal, std::size_t limit) {
    return name + " is " + RefusalReason(refusal, limit);
}

void RunTimeRefusal(const std::string& name, FileRefusal refusal, std::size_t limit) {
    // No system call failed here, so EACCES on an open stands in to obtain the number.
    const int code = DosErrorCode(EACCES, FileOperation::Open);
    throw ProgramExit{code, "Runtime error " + std::to_string(code) + ": " + RefusalText(name, refusal, limit), true};
}

}  // namespace talven
