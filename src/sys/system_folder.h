// The folder on the disk, with the flushes a QSO depends on.
#pragma once

#include <string>
#include <vector>

#include "sys/folder.h"

namespace talven {

class SystemFolder final : public Folder {
public:
    // Opens the folder at path ("." is the current one). Throws std::system_error when it
    // cannot be opened.
    explicit SystemFolder(const std::string& path = ".");
    ~SystemFolder() override;
    SystemFolder(const SystemFolder&) = delete;
    SystemFolder& operator=(const SystemFolder&) = delete;

    WholeFile ReadWholeFile(const std::string& name, std::size_t limit) const override;
    void AppendDurably(const std::string& name, std::string_view bytes, int& openErr, int& writeErr) const override;
    int ReplaceDurably(const std::string& name, std::string_view bytes) const override;
    int Rename(const std::string& from, const std::string& to) const override;
    int Remove(const std::string& name) const override;
    int SetFileAttributes(const std::string& name, int attributes) const override;
    int SyncFolder() const override;
    bool IsReadOnly(const std::string& name) const override;
    // Whether the two names lead to one file, through any symbolic links: a file written
    // under one would change what the other reads.
    bool SameFile(const std::string& a, const std::string& b) const;
    std::vector<std::string> Names() const override;

private:
    int fd_ = -1;
};

}  // namespace talven
