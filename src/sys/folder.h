// The folder the program keeps its files in: the calls it makes on it, behind an interface
// so that tests can stand in a folder that fails on purpose.
#pragma once

#include <string>
#include <string_view>

namespace talven {

// A whole file read at once, telling a file that cannot be opened from one that fails
// while it is read.
struct WholeFile {
    bool opened = false;  // false: err says why the file could not be opened
    int err = 0;          // errno of the failed open or read, 0 when all was read
    std::string content;  // everything read; empty unless all of it was read
};

// Every call takes a plain file name, taken relative to the folder. Results are 0 on
// success or the errno of the failure.
class Folder {
public:
    virtual ~Folder() = default;

    virtual WholeFile ReadWholeFile(const std::string& name) const = 0;

    // Appends bytes to an existing file in one write, flushes them to the disk and closes
    // it. openErr is set when the file cannot be opened (nothing written); writeErr when
    // the write, flush or close fails, with nothing of bytes left in the file.
    virtual void AppendDurably(const std::string& name, std::string_view bytes, int& openErr,
                               int& writeErr) const = 0;

    // Replaces name with bytes: written to a temporary file beside it, flushed, renamed
    // over it, and the folder flushed. At no moment is name missing or half-written.
    virtual int ReplaceDurably(const std::string& name, std::string_view bytes) const = 0;

    // Atomically replaces to.
    virtual int Rename(const std::string& from, const std::string& to) const = 0;
    virtual int Remove(const std::string& name) const = 0;
    // 0 normal (writable by the owner), 33 read-only and archive.
    virtual int SetFileAttributes(const std::string& name, int attributes) const = 0;
    virtual int SyncFolder() const = 0;

    // The name of the temporary file that ReplaceDurably writes beside name.
    static std::string TemporaryName(const std::string& name) { return name + ".tmp"; }
};

}  // namespace talven
