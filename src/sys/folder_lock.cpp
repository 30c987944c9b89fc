// The folder lock, and the process holding it read back from the kernel's lock table.
#include "sys/folder_lock.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "sys/guarded_read.h"

namespace talven {
namespace {

// /proc/locks names each lock's file by device (major:minor in hex) and inode; the
// process id is the one that took the lock.
pid_t HolderOf(int fd) {
    struct stat folder {};
    if (::fstat(fd, &folder) != 0) return 0;
    // A lock table larger than the limit reads as empty: the holder then goes unnamed, and
    // the second copy refuses to start all the same.
    const WholeFile locks = ReadFileAtPath("/proc/locks", KernelTableLimit);
    for (std::size_t start = 0; start < locks.content.size();) {
        const std::size_t end = locks.content.find('\n', start);
        // One line at a time, so that a short line never takes its fields from the next.
        const std::string line = locks.content.substr(start, end == std::string::npos ? end : end - start);
        char kind[16] = {};
        int pid = 0;
        unsigned devMajor = 0, devMinor = 0;
        unsigned long long inode = 0;
        if (std::sscanf(line.c_str(), "%*d: %15s %*s %*s %d %x:%x:%llu", kind, &pid, &devMajor, &devMinor, &inode) ==
                5 &&
            std::string(kind) == "FLOCK" && devMajor == major(folder.st_dev) && devMinor == minor(folder.st_dev) &&
            inode == folder.st_ino)
            return pid;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return 0;
}

}  // namespace

FolderLock::FolderLock(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        outcome_ = Outcome::Held;
    } else if (errno == EWOULDBLOCK) {
        outcome_ = Outcome::HeldElsewhere;
        holder_ = HolderOf(fd_);
    } else {
        error_ = errno;
        outcome_ = Outcome::Unsupported;
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace talven
