// Reading a whole file relative to the program's folder.
#include "sys/whole_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace talven {

// Opens name relative to dir's descriptor and appends chunks of up to 64 KiB until read returns 0,
// the end of the file.
WholeFile ReadWholeFile(const Folder& dir, const std::string& name) {
    WholeFile file;
    int fd = ::openat(dir.fd(), name.c_str(), O_RDONLY | O_CLOEXEC);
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
            // Saved before close, which may change errno.
            file.err = errno;
            break;
        }
        if (n == 0) break;
        file.content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // Chunks read before the failure are dropped, so a partial file cannot pass for a whole one.
    if (file.err != 0) file.content.clear();
    return file;
}

}  // namespace talven
