// The folder lock, and the process holding it read back from the kernel's lock table.
#include "sys/folder_lock.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace talven {
namespace {

// /proc/locks names each lock's file by device (major:minor in hex) and inode; the
// process id is the one that took the lock.
pid_t HolderOf(int fd) {
    struct stat folder {};
    if (::fstat(fd, &folder) != 0) return 0;
    std::FILE* locks = std::fopen("/proc/locks", "re");
    if (locks == nullptr) return 0;
    pid_t holder = 0;
    char line[256];
    while (holder == 0 && std::fgets(line, sizeof line, locks) != nullptr) {
        char kind[16] = {};
        int pid = 0;
        unsigned devMajor = 0, devMinor = 0;
        unsigned long long inode = 0;
        if (std::sscanf(line, "%*d: %15s %*s %*s %d %x:%x:%llu", kind, &pid, &devMajor, &devMinor, &inode) == 5 &&
            std::string(kind) == "FLOCK" && devMajor == major(folder.st_dev) && devMinor == minor(folder.st_dev) &&
            inode == folder.st_ino)
            holder = pid;
    }
    std::fclose(locks);
    return holder;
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
