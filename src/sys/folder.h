// The folder the program keeps its files in: the calls it makes on it, behind an interface
// so that tests can stand in a folder that fails on purpose.
#pragma once

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace talven {

// Why a file that is there was not read: the program reads only regular files, and no
// more of them than such a file can sensibly hold.
enum class FileRefusal { None, NotRegularFile, TooLarge };

// A whole file read at once, telling a file that cannot be opened from one that fails
// while it is read.
struct WholeFile {
    bool opened = false;  // false: err says why the file could not be opened
    int err = 0;          // errno of the failed open or read, 0 when all was read
    // Set when the file was refused; err is then EACCES, so that a refused file stops
    // whatever a failed read stops.
    FileRefusal refusal = FileRefusal::None;
    std::string content;  // everything read; empty unless all of it was read
};

// Whether a file could not be opened for want of file descriptors or memory: it may well
// be there, and is never to be taken for one that is missing.
inline bool OpenFailedForWant(int err) { return err == EMFILE || err == ENFILE || err == ENOMEM; }

// Every call takes a plain file name, taken relative to the folder. Results are 0 on
// success or the errno of the failure.
class Folder {
public:
    virtual ~Folder() = default;

    // Reads name, following a symbolic link, but only a regular file of at most limit
    // bytes; anything else is refused without a byte read and without waiting for it.
    virtual WholeFile ReadWholeFile(const std::string& name, std::size_t limit) const = 0;

    // Appends bytes to an existing file in one write, flushes them to the disk and closes
    // it. openErr is set when the file cannot be opened (nothing written), EACCES when name
    // is not a regular file of the folder itself (a symbolic link is never written
    // through); writeErr when the write, flush or close fails, with nothing of bytes left
    // in the file.
    virtual void AppendDurably(const std::string& name, std::string_view bytes, int& openErr, int& writeErr) const = 0;

    // Replaces name with bytes: written to a temporary file beside it, flushed, renamed
    // over it, and the folder flushed. At no moment is name missing or half-written. A
    // symbolic link at name is itself replaced, never written through.
    virtual int ReplaceDurably(const std::string& name, std::string_view bytes) const = 0;

    // Atomically replaces to.
    virtual int Rename(const std::string& from, const std::string& to) const = 0;
    virtual int Remove(const std::string& name) const = 0;
    // 0 normal (writable by the owner), 33 read-only and archive. Acts on the name in the
    // folder itself: a symbolic link is left alone, and so is the file it leads to.
    virtual int SetFileAttributes(const std::string& name, int attributes) const = 0;
    virtual int SyncFolder() const = 0;
    // Whether name is a regular file of the folder itself without a write bit (attribute
    // 33): a file kept from being written over. A symbolic link is not followed.
    virtual bool IsReadOnly(const std::string& name) const = 0;
    // Every name in the folder, "." and ".." left out, in no particular order.
    virtual std::vector<std::string> Names() const = 0;

    // The name of the temporary file that ReplaceDurably writes beside name.
    static std::string TemporaryName(const std::string& name) { return name + ".tmp"; }
};

}  // namespace talven
