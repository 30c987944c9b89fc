// Reading a whole file by its path.
#include "sys/text_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace talven {

// Content is handed over only at end of file: a read failing part way leaves it empty, with opened
// true and err set. Check err too, since an empty file also gives empty content.
WholeFile ReadFileAtPath(const std::string& path) {
    WholeFile file;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        file.err = errno;
        return file;
    }
    file.opened = true;
    std::string content;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            content.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            file.content = std::move(content);
            break;
        } else if (errno != EINTR) {
            file.err = errno;
            break;
        }
    }
    ::close(fd);
    return file;
}

}  // namespace talven
