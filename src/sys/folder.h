// The folder the program keeps its files in, and the durable ways of writing them.
#pragma once

#include <string>
#include <string_view>

namespace talven {

// Every call takes a plain file name, taken relative to the folder. Results are 0 on
// success or the errno of the failure.
class Folder {
public:
    // Opens the folder at path ("." is the current one). Throws std::system_error when it
    // cannot be opened.
    explicit Folder(const std::string& path = ".");
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // The whole content of a file; on failure err is set and the result is empty.
    std::string ReadFile(const std::string& name, int& err) const;
    bool Exists(const std::string& name) const;

    // Appends bytes to an existing file in one write, flushes them to the disk and closes
    // it. openErr is set when the file cannot be opened (nothing written); writeErr when
    // the write, flush or close fails.
    void AppendDurably(const std::string& name, std::string_view bytes, int& openErr, int& writeErr) const;

    // Replaces name with bytes: written to a temporary file beside it, flushed, renamed
    // over it, and the folder flushed. At no moment is name missing or half-written.
    int ReplaceDurably(const std::string& name, std::string_view bytes) const;

    // rename(2): atomically replaces to.
    int Rename(const std::string& from, const std::string& to) const;
    int Remove(const std::string& name) const;
    // 0 normal (writable by the owner), 33 read-only and archive.
    int SetFileAttributes(const std::string& name, int attributes) const;
    int SyncFolder() const;

    // The name of the temporary file that ReplaceDurably writes beside name.
    static std::string TemporaryName(const std::string& name) { return name + ".tmp"; }

    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

}  // namespace talven
