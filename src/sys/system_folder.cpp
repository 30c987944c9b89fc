// The folder on the disk: file operations relative to it, with flushes where a QSO depends on them.
#include "sys/system_folder.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "sys/guarded_read.h"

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

// Closes a file descriptor on the way out of a scope.
class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int Fd() const { return fd_; }
    // Hands the descriptor over; the caller closes it.
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

bool IsRegularFile(int fd, struct stat& info) { return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode); }

// Creates the temporary file afresh: whatever an earlier run or anyone else left under
// its name (a symbolic link, a FIFO) is removed rather than written through or waited on.
int CreateTemporary(int folder, const std::string& temporary) {
    constexpr int Flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(folder, temporary.c_str(), Flags, 0644);
    if (fd < 0 && errno == EEXIST && ::unlinkat(folder, temporary.c_str(), 0) == 0)
        fd = ::openat(folder, temporary.c_str(), Flags, 0644);
    return fd;
}

}  // namespace

SystemFolder::SystemFolder(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) throw std::system_error(errno, std::generic_category(), path);
}

SystemFolder::~SystemFolder() {
    if (fd_ >= 0) ::close(fd_);
}

WholeFile SystemFolder::ReadWholeFile(const std::string& name, std::size_t limit) const {
    return ReadGuarded(fd_, name, limit);
}

void SystemFolder::AppendDurably(const std::string& name, std::string_view bytes, int& openErr, int& writeErr) const {
    openErr = 0;
    writeErr = 0;
    // A symbolic link fails the open (ELOOP) and a FIFO without a reader fails it (ENXIO)
    // instead of holding it; both, like any other file that is not a regular one, are
    // refused as a file the program may not write.
    OpenFile opened(::openat(fd_, name.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (opened.Fd() < 0) {
        openErr = errno == ELOOP || errno == ENXIO ? EACCES : errno;
        return;
    }
    struct stat before {};
    if (!IsRegularFile(opened.Fd(), before)) {
        openErr = EACCES;
        return;
    }
    const int fd = opened.Release();  // closed below, where its error counts
    int err = WriteAll(fd, bytes);
    // A disk that fills up part way takes the start of the line and refuses the rest; a
    // line cut short would read back as a QSO with a wrong number, or run into the next.
    if (err != 0 && ::ftruncate(fd, before.st_size) != 0) {
        // The cut failed as well: the write's own error is still the one reported.
    }
    if (err == 0 && ::fdatasync(fd) != 0) err = errno;
    writeErr = CloseKeeping(fd, err);
}

int SystemFolder::ReplaceDurably(const std::string& name, std::string_view bytes) const {
    const std::string temporary = TemporaryName(name);
    const int fd = CreateTemporary(fd_, temporary);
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

int SystemFolder::Remove(const std::string& name) const { return ::unlinkat(fd_, name.c_str(), 0) == 0 ? 0 : errno; }

int SystemFolder::SetFileAttributes(const std::string& name, int attributes) const {
    // Read-only keeps the read bits and takes every write bit away.
    mode_t mode = (attributes & 1) != 0 ? 0444 : 0644;
    // The mode is changed through a descriptor of the name itself. The mode of a symbolic
    // link cannot be changed on Linux: a link fails the open and is left as it is, and the
    // file it leads to, which may lie outside the folder, is never touched.
    OpenFile opened(::openat(fd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (opened.Fd() < 0) return errno == ELOOP ? 0 : errno;
    struct stat info {};
    if (!IsRegularFile(opened.Fd(), info)) return 0;
    return ::fchmod(opened.Fd(), mode) == 0 ? 0 : errno;
}

int SystemFolder::SyncFolder() const { return ::fsync(fd_) == 0 ? 0 : errno; }

bool SystemFolder::IsReadOnly(const std::string& name) const {
    struct stat info {};
    return ::fstatat(fd_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
           (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool SystemFolder::SameFile(const std::string& a, const std::string& b) const {
    struct stat first {
    }, second{};
    return ::fstatat(fd_, a.c_str(), &first, 0) == 0 && ::fstatat(fd_, b.c_str(), &second, 0) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::vector<std::string> SystemFolder::Names() const {
    std::vector<std::string> names;
    // A descriptor of its own: the listing closes it, and it reads the folder from the start.
    OpenFile listed(::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (listed.Fd() < 0) return names;
    std::unique_ptr<DIR, int (*)(DIR*)> folder(::fdopendir(listed.Fd()), ::closedir);
    if (!folder) return names;
    listed.Release();
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    return names;
}

}  // namespace talven
