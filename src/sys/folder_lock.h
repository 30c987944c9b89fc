// The one-copy-per-folder guard: an exclusive advisory lock on the contest folder itself.
#pragma once

#include <string>
#include <sys/types.h>

namespace talven {

// Held while the object lives. The lock is flock(2) on a descriptor of the folder, so no
// lock file is left behind and the kernel drops it however the process ends.
class FolderLock {
public:
    enum class Outcome {
        Held,           // this process holds the lock
        HeldElsewhere,  // another process holds it: Holder() says which, where it can be known
        Unsupported,    // the file system keeps no such locks (NFS, some FUSE): running unguarded
        NoFolder,       // the folder could not be opened: Error() says why
    };

    explicit FolderLock(const std::string& path);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Outcome Result() const { return outcome_; }
    pid_t Holder() const { return holder_; }  // 0 when not known
    int Error() const { return error_; }

private:
    int fd_ = -1;
    Outcome outcome_ = Outcome::NoFolder;
    pid_t holder_ = 0;
    int error_ = 0;
};

}  // namespace talven
