// Error numbers reported to the operator, in the classic numbering of file errors.
#pragma once

namespace talven {

enum class FileOperation { Open, Read, Write };

// 2 file not found, 3 path not found, 4 too many open files, 5 access denied,
// 100 disk read error, 101 disk write error.
int DosErrorCode(int errnoValue, FileOperation operation);

}  // namespace talven
