// Reading a whole file named by its path, for files that live outside the contest folder.
#pragma once

#include <string>

#include "sys/folder.h"

namespace talven {

WholeFile ReadFileAtPath(const std::string& path);

}  // namespace talven
