// A fresh folder under the system's temporary folder, removed with everything in it.
#pragma once

#include <string>
#include <string_view>

namespace talven::support {

class TempFolder {
public:
    // The folder's name begins with prefix. keep: left in place at the end (to look into
    // after a run), and said so on standard error.
    explicit TempFolder(std::string_view prefix = "talven-test", bool keep = false);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }

private:
    std::string path_;
    bool keep_;
};

}  // namespace talven::support
