// A folder held in memory, for tests: files are strings, and any chosen call can be made to
// fail with a chosen errno, so that every error path runs without a disk.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "sys/folder.h"

namespace talven {

// The calls a failure can be planted in. Opening a file and then reading or writing it are
// told apart, since the program answers the two differently.
enum class FolderCall { OpenToRead, Read, OpenToAppend, Append, Replace, Rename, Remove, SetAttributes, Sync };

class MemoryFolder final : public Folder {
public:
    struct File {
        std::string content;
        bool readOnly = false;
    };

    // The occurrence-th call of this kind from now on (on name, or on any file when name
    // is empty) fails with err and changes nothing.
    void FailCall(FolderCall call, int err, const std::string& name = "", int occurrence = 1);

    void Write(const std::string& name, std::string content) { files_[name] = File{std::move(content), false}; }
    bool Has(const std::string& name) const { return files_.count(name) != 0; }
    // The content of name, empty when there is no such file.
    std::string Read(const std::string& name) const;
    bool IsReadOnly(const std::string& name) const override;
    // A file longer than the limit a read names is refused as too large.
    WholeFile ReadWholeFile(const std::string& name, std::size_t limit) const override;
    void AppendDurably(const std::string& name, std::string_view bytes, int& openErr, int& writeErr) const override;
    int ReplaceDurably(const std::string& name, std::string_view bytes) const override;
    int Rename(const std::string& from, const std::string& to) const override;
    int Remove(const std::string& name) const override;
    int SetFileAttributes(const std::string& name, int attributes) const override;
    int SyncFolder() const override;
    // Every name in the folder, in order.
    std::vector<std::string> Names() const override;

private:
    struct PlantedFailure {
        FolderCall call;
        std::string name;
        int callsToPass;
        int err;
    };
    // The errno planted for this call, 0 when it is to succeed; counts the call.
    int Planted(FolderCall call, const std::string& name) const;

    // The folder's content changes through const calls, as a folder on the disk does.
    mutable std::map<std::string, File> files_;
    mutable std::vector<PlantedFailure> failures_;
};

}  // namespace talven
