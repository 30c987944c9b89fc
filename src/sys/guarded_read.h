// The one way the program reads a file: opened without waiting for it, a regular file
// only, and no more of it than such a file can sensibly hold.
#pragma once

#include <cstddef>
#include <string>

#include "sys/folder.h"

namespace talven {

// Reads name, relative to the folder open at folderFd (AT_FDCWD: the current one), following
// a symbolic link. A FIFO, a device, a folder or a file of more than limit bytes is refused
// without a byte read and without waiting for it.
WholeFile ReadGuarded(int folderFd, const std::string& name, std::size_t limit);

// The same for a file named by its path, for files that live outside the contest folder.
WholeFile ReadFileAtPath(const std::string& path, std::size_t limit);

// The most read of the kernel's own tables (/proc/meminfo, /proc/locks): a few kB each.
constexpr std::size_t KernelTableLimit = std::size_t{1} << 20;

}  // namespace talven
