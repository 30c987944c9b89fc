// Mapping of system error numbers to the program's file error numbers.
#include "sys/dos_errors.h"

#include <cerrno>

namespace talven {

int DosErrorCode(int errnoValue, FileOperation operation) {
    switch (errnoValue) {
        case ENOENT: return 2;
        case ENOTDIR: return 3;
        case EMFILE:
        case ENFILE: return 4;
        case EACCES:
        case EPERM:
        case EROFS: return 5;
        case ENOSPC:
        case EDQUOT: return 101;
        default: break;
    }
    return operation == FileOperation::Read ? 100 : 101;
}

}  // namespace talven
