// Reading a whole file that may turn out to be anything but a file.
#include "sys/guarded_read.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talven {
namespace {

// Reads up to limit bytes and one more, so that a file grown past the limit since it was
// measured is still told from one that fits.
int ReadAtMost(int fd, std::size_t limit, std::string& content) {
    char buffer[65536];
    while (content.size() <= limit) {
        const std::size_t wanted = std::min(sizeof buffer, limit + 1 - content.size());
        const ssize_t n = ::read(fd, buffer, wanted);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    return 0;
}

void Refuse(WholeFile& file, FileRefusal refusal) {
    file.refusal = refusal;
    file.err = EACCES;
    file.content.clear();
}

void ReadOpened(int fd, std::size_t limit, WholeFile& file) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        file.err = errno;
        return;
    }
    if (!S_ISREG(info.st_mode)) return Refuse(file, FileRefusal::NotRegularFile);
    if (static_cast<std::size_t>(info.st_size) > limit) return Refuse(file, FileRefusal::TooLarge);
    file.err = ReadAtMost(fd, limit, file.content);
    if (file.err != 0) file.content.clear();
    if (file.content.size() > limit) Refuse(file, FileRefusal::TooLarge);
}

}  // namespace

WholeFile ReadGuarded(int folderFd, const std::string& name, std::size_t limit) {
    WholeFile file;
    // Not blocking: a FIFO or a device opened to be read would otherwise hold the program
    // in the open until something writes to it.
    const int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        file.err = errno;
        return file;
    }
    file.opened = true;
    ReadOpened(fd, limit, file);
    ::close(fd);
    return file;
}

WholeFile ReadFileAtPath(const std::string& path, std::size_t limit) { return ReadGuarded(AT_FDCWD, path, limit); }

}  // namespace talven
