// What the fuzz targets share: a logger on the headless console in a folder of its own,
// made once per fuzzing process, with a file of the input's bytes put into it.
#pragma once

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

#include "app/logger.h"
#include "console/headless_console.h"
#include "sys/memory.h"
#include "sys/system_folder.h"

namespace talven::fuzz {

class PlentyOfMemory : public MemoryGauge {
public:
    std::uint64_t LargestFreeBlock() override { return 1u << 30; }
};

// The folder lives as long as the fuzzing process; each input gets a fresh logger.
inline const std::string& FuzzFolder() {
    static const std::string path = [] {
        std::string pattern = "/tmp/talven-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return pattern;
    }();
    return path;
}

inline void PutFile(const std::string& name, std::string_view bytes) {
    const std::string path = FuzzFolder() + "/" + name;
    ::unlink(path.c_str());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void RemoveFile(const std::string& name) { ::unlink((FuzzFolder() + "/" + name).c_str()); }

// How often piece stands in text, the occurrences not overlapping.
inline int Count(std::string_view text, std::string_view piece) {
    int count = 0;
    for (std::size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

struct FuzzLogger {
    HeadlessConsole con{2024, 3, 2, 10, 15, 0};
    SystemFolder dir{FuzzFolder()};
    PlentyOfMemory mem;
    std::unique_ptr<Logger> lg = std::make_unique<Logger>(con, dir, mem);
};

}  // namespace talven::fuzz
