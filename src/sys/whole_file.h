// Reading a whole file, telling a file that cannot be opened from one that fails while read.
#pragma once

#include <string>

#include "sys/folder.h"

namespace talven {

struct WholeFile {
    bool opened = false;  // false: err says why the file could not be opened
    int err = 0;          // errno of the failed open or read, 0 when all was read
    std::string content;  // everything read; empty unless all of it was read
};

WholeFile ReadWholeFile(const Folder& dir, const std::string& name);

}  // namespace talven
