// The folder on the disk: file operations relative to it, with flushes where a QSO depends on them.
#include "sys/system_folder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace talven {
namespace {

// Writes all of bytes, resuming after a short write or an interrupted call.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// Closes fd; the first error wins over a later one.
int CloseKeeping(int fd, int err) {
    if (::close(fd) != 0 && err == 0 && errno != EINTR) err = errno;
    return err;
}

}  // namespace

SystemFolder::SystemFolder(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) throw std::system_error(errno, std::generic_category(), path);
}

SystemFolder::~SystemFolder() {
    if (fd_ >= 0) ::close(fd_);
}

WholeFile SystemFolder::ReadWholeFile(const std::string& name) const {
    WholeFile file;
    int fd = ::openat(fd_, name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        file.err = errno;
        return file;
    }
    file.opened = true;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            file.err = errno;
            break;
        }
        if (n == 0) break;
        file.content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (file.err != 0) file.content.clear();
    return file;
}

void SystemFolder::AppendDurably(const std::string& name, std::string_view bytes, int& openErr, int& writeErr) const {
    openErr = 0;
    writeErr = 0;
    int fd = ::openat(fd_, name.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        openErr = errno;
        return;
    }
    struct stat before {};
    const bool sized = ::fstat(fd, &before) == 0;
    int err = WriteAll(fd, bytes);
    // A disk that fills up part way takes the start of the line and refuses the rest; a
    // line cut short would read back as a QSO with a wrong number, or run into the next.
    if (err != 0 && sized) ::ftruncate(fd, before.st_size);
    if (err == 0 && ::fdatasync(fd) != 0) err = errno;
    writeErr = CloseKeeping(fd, err);
}

int SystemFolder::ReplaceDurably(const std::string& name, std::string_view bytes) const {
    const std::string temporary = TemporaryName(name);
    int fd = ::openat(fd_, temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    int err = WriteAll(fd, bytes);
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    err = CloseKeeping(fd, err);
    if (err == 0 && ::renameat(fd_, temporary.c_str(), fd_, name.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlinkat(fd_, temporary.c_str(), 0);
        return err;
    }
    return SyncFolder();
}

int SystemFolder::Rename(const std::string& from, const std::string& to) const {
    return ::renameat(fd_, from.c_str(), fd_, to.c_str()) == 0 ? 0 : errno;
}

int SystemFolder::Remove(const std::string& name) const {
    return ::unlinkat(fd_, name.c_str(), 0) == 0 ? 0 : errno;
}

int SystemFolder::SetFileAttributes(const std::string& name, int attributes) const {
    // Read-only keeps the read bits and takes every write bit away.
    mode_t mode = (attributes & 1) != 0 ? 0444 : 0644;
    return ::fchmodat(fd_, name.c_str(), mode, 0) == 0 ? 0 : errno;
}

int SystemFolder::SyncFolder() const { return ::fsync(fd_) == 0 ? 0 : errno; }

}  // namespace talven
