// The run-time error report: a failed file operation ends the program with its number.
#pragma once

#include <cstddef>
#include <string>

#include "sys/dos_errors.h"
#include "sys/folder.h"

namespace talven {

// Ends the program with "Runtime error N: cannot <operation> <file> (<reason>)" and exit
// code N, the screen reset first; errnoValue is mapped to the program's numbers.
[[noreturn]] void RunTimeFileError(int errnoValue, FileOperation operation, const std::string& fileName);

// The file a failed Folder::ReplaceDurably of name failed on, and how.
struct FailedFileCall {
    FileOperation operation;
    std::string file;
};
// The temporary file beside name when it still stands in the folder: the replacement
// removes its own temporary whenever it fails, so one that is there is what stood in the
// way (a folder under its name, a file the program may not remove). Else name itself.
FailedFileCall ReplacementFailedOn(const Folder& dir, const std::string& name, FileOperation operation);
// The run-time error of a replacement of name that failed with errnoValue, naming the
// file that was in the way.
[[noreturn]] void RunTimeReplaceError(const Folder& dir, int errnoValue, FileOperation operation,
                                      const std::string& name);

// Why a file was refused: "not a regular file" or "larger than N MB", limit being the
// most a read of it takes.
std::string RefusalReason(FileRefusal refusal, std::size_t limit);
// The same of the file name: "NAME is not a regular file", "NAME is larger than N MB".
std::string RefusalText(const std::string& name, FileRefusal refusal, std::size_t limit);
// Ends the program with "Runtime error 5: " and the refusal: the file is there, but the
// program may not use it as one of its files, as a folder or a device opened as a file is
// denied access.
[[noreturn]] void RunTimeRefusal(const std::string& name, FileRefusal refusal, std::size_t limit);

}  // namespace talven
