// The calls of a super check partial file, held as one text in the file's order, with two
// sorted indexes that find the calls one character off a typed call, and for each pair of
// characters the calls holding it, which the call check reads instead of the whole text.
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
    // For each pair of characters standing side by side, the calls holding it, in the file's
    // order, as the gaps between their places in bytes of seven bits each (the high bit: more
    // of the gap follows), so that the index takes about a byte a call for a common pair.
    // Characters no call has share one code, which only widens a list.
    static constexpr std::size_t PairCodes = 38;
    std::vector<std::uint8_t> pairGaps;
    // Where each pair's gaps begin in pairGaps, and one past the last pair's.
    std::vector<std::uint32_t> pairFrom;
    // How many calls hold each pair.
    std::vector<std::uint32_t> pairCalls;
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
    // The pair of a and b, as the pair index numbers it.
    static std::size_t Pair(char a, char b) { return PairCode(a) * PairCodes + PairCode(b); }
    // How many calls hold the pair.
    std::uint32_t CallsWithPair(std::size_t pair) const { return pair < pairCalls.size() ? pairCalls[pair] : 0; }
    // Calls each(place) for the place of every call holding the pair, in the file's order,
    // until it returns false. Every call holding it is given, and perhaps a few more (those
    // with characters of the shared code).
    template <typename Each>
    void ForCallsWithPair(std::size_t pair, Each each) const {
        if (pair + 1 >= pairFrom.size()) return;
        std::uint32_t place = 0;
        bool first = true;
        for (std::size_t at = pairFrom[pair]; at < pairFrom[pair + 1];) {
            std::uint32_t gap = 0;
            for (unsigned shift = 0;; shift += 7) {
                const std::uint8_t byte = pairGaps[at++];
                gap |= static_cast<std::uint32_t>(byte & 0x7FU) << shift;
                if ((byte & 0x80U) == 0) break;
            }
            place = first ? gap : place + gap;
            first = false;
            if (!each(place)) return;
        }
    }

private:
    void DropRepeatsAndIndex();
    void IndexBackwards();
    void IndexPairs();
    static std::size_t PairCode(char c) {
        if (c >= 'A' && c <= 'Z') return static_cast<std::size_t>(c - 'A');
        if (c >= '0' && c <= '9') return 26 + static_cast<std::size_t>(c - '0');
        return c == '/' ? 36 : 37;
    }
};

}  // namespace talven
