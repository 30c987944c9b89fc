// Making and removing the temporary folders of tests and benchmark runs.
#include "support/temp_folder.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <stdlib.h>

namespace talven::support {

namespace fs = std::filesystem;

TempFolder::TempFolder(std::string_view prefix, bool keep) : keep_(keep) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    if (keep_) {
        std::fprintf(stderr, "kept %s\n", path_.c_str());
        return;
    }
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    // Folders and files left read-only by the program are removed all the same by the
    // owner, once the folders may be written again.
    for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        if (it->is_directory(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path_, ignored);
}

}  // namespace talven::support
