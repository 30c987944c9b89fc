// Error numbers reported to the operator, in the classic numbering of file errors.
#pragma once

namespace talven {

// Create is a file written afresh; it fails as a write does.
enum class FileOperation { Open, Create, Read, Write };

// 2 file not found, 3 path not found, 4 too many open files, 5 access denied,
// 100 disk read error, 101 disk write error.
int DosErrorCode(int errnoValue, FileOperation operation);

}  // namespace talven
