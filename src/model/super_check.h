// The calls of a super check partial file, held as one text in the file's order so that the
// call check scans them all at every key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talven {

struct SuperCheckCalls {
    // The file as the operator named it; empty: no file, and the call check is the station
    // list's alone.
    std::string path;
    // "\n", then every call in capitals followed by "\n": a typed text found in it lies
    // inside one call, and a call begins where a "\n" stands before it.
    std::string text = "\n";
    // Where each call begins in text, and one past the last call's "\n".
    std::vector<std::uint32_t> starts{1};
    // Lines of the file left out, each with a character no call has; the start-up says how many.
    int linesLeftOut = 0;

    bool Configured() const { return !path.empty(); }
    std::size_t Count() const { return starts.size() - 1; }
    std::string_view Call(std::size_t i) const {
        return std::string_view(text).substr(starts[i], starts[i + 1] - starts[i] - 1);
    }
    // The call at offset at of text (at inside it).
    std::size_t CallAt(std::size_t at) const;
    void Add(std::string_view call);
};

}  // namespace talven
