// The calls of a super check partial file, held as one text in the file's order that the
// call check searches at every key, with two sorted indexes that find the calls one
// character off a typed call without a search.
#pragma once

#include <array>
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
    // The calls' places by length, and among calls of one length in the order of their text,
    // or of their text read backwards: those of a length beginning, or ending, with a given
    // text stand together.
    std::vector<std::uint32_t> byCall, byCallBackwards;
    // How often each character stands in the calls.
    std::array<std::uint32_t, 256> characterCounts{};
    // Lines of the file left out, each with a character no call has; the start-up says how many.
    int linesLeftOut = 0;

    bool Configured() const { return !path.empty(); }
    std::size_t Count() const { return starts.size() - 1; }
    std::string_view Call(std::size_t i) const {
        return std::string_view(text).substr(starts[i], starts[i + 1] - starts[i] - 1);
    }
    std::uint32_t Occurrences(char c) const { return characterCounts[static_cast<unsigned char>(c)]; }
    // The call at offset at of text (at inside it).
    std::size_t CallAt(std::size_t at) const;
    // Appends a call (in capitals, without a line end); Finish once all are in.
    void Append(std::string_view call);
    // Drops every call given before, keeping the first, and builds the indexes.
    void Finish();
    // Whether call is one of the file's.
    bool Holds(std::string_view call) const;
    // Adds to found the places of the calls of length characters that begin with head, or
    // end with tail.
    void Beginning(std::string_view head, std::size_t length, std::vector<std::uint32_t>& found) const;
    void Ending(std::string_view tail, std::size_t length, std::vector<std::uint32_t>& found) const;

private:
    void DropRepeatsAndIndex();
    void IndexBackwards();
};

}  // namespace talven
