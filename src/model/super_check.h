// The calls of a super check partial file, held as one text in the file's order, with a
// table that finds a call by its text, and for each pair of characters the calls holding
// it, which the call check reads instead of the whole text.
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
    // Each call's place plus one in the low placeBits of a slot, and above them high bits of
    // its text's hash, which tell most other texts apart without reading the call; at the
    // slot its hash gives or the first free one after (0: a free slot); a power of two of
    // slots, at most two thirds of them taken.
    std::vector<std::uint32_t> slots;
    unsigned placeBits = 0;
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
    bool Holds(std::string_view call) const { return Find(call) != NotHeld; }
    // The place of the call, or NotHeld.
    static constexpr std::size_t NotHeld = static_cast<std::size_t>(-1);
    std::size_t Find(std::string_view call) const;
    // The pair of a and b, as the pair index numbers it.
    static std::size_t Pair(char a, char b) { return PairCode(a) * PairCodes + PairCode(b); }
    // How many calls hold the pair.
    std::uint32_t CallsWithPair(std::size_t pair) const { return pair < pairCalls.size() ? pairCalls[pair] : 0; }
    // Calls each(place) for the place of every call holding the pair, and the other pair
    // too unless it is NoPair, in the file's order, until it returns false. Every call
    // holding them is given, and perhaps a few more (those with characters of the shared
    // code). The other pair's list is walked beside the first, which costs a byte or two a
    // call of it, and spares a look at each call of the first that lacks it.
    static constexpr std::size_t NoPair = static_cast<std::size_t>(-1);
    template <typename Each>
    void ForCallsWithPairs(std::size_t pair, std::size_t other, Each each) const {
        PairList list(*this, pair), also(*this, other);
        const bool both = other != NoPair;
        // The places are taken a batch at a time, and the memory of the batch's calls asked
        // for all at once before any is looked at: after a pause between keys the file is no
        // longer in the cache, and fetched one call after another each would be a wait.
        constexpr std::size_t Batch = 32;
        std::array<std::uint32_t, Batch> places{};
        std::uint32_t place = 0;
        std::uint32_t alsoPlace = 0;
        bool alsoLeft = both && also.Next(alsoPlace);
        for (bool more = true; more;) {
            std::size_t n = 0;
            while (n < Batch && (more = list.Next(place))) {
                if (both) {
                    while (alsoLeft && alsoPlace < place) alsoLeft = also.Next(alsoPlace);
                    if (!alsoLeft) {
                        more = false;
                        break;
                    }
                    if (alsoPlace != place) continue;
                }
                places[n++] = place;
            }
            for (std::size_t k = 0; k < n; ++k) Prefetch(&starts[places[k]]);
            for (std::size_t k = 0; k < n; ++k) Prefetch(text.data() + starts[places[k]]);
            for (std::size_t k = 0; k < n; ++k)
                if (!each(places[k])) return;
        }
    }
    // The places of those texts that are calls of the file, in the texts' order; the slots
    // of all are asked for before any is read, for the reason above.
    void FindEach(const std::vector<std::string_view>& texts, std::vector<std::uint32_t>& found) const;

private:
    void DropRepeats();
    // Builds the table; says, for each call, whether it repeats one before it.
    std::vector<bool> IndexCalls();
    void IndexPairs();
    std::size_t SlotOf(std::string_view call, std::uint32_t hash) const;
    std::size_t PlaceIn(std::uint32_t slot) const { return (slot & ((1U << placeBits) - 1)) - 1; }
    // One pair's list of places, read from its first on; empty for NoPair or a file
    // without the index.
    class PairList {
    public:
        PairList(const SuperCheckCalls& file, std::size_t pair) : gaps_(file.pairGaps) {
            if (pair == NoPair || pair + 1 >= file.pairFrom.size()) return;
            at_ = file.pairFrom[pair];
            end_ = file.pairFrom[pair + 1];
        }
        // The next place, false when there is none.
        bool Next(std::uint32_t& place) {
            if (at_ >= end_) return false;
            std::uint32_t gap = 0;
            for (unsigned shift = 0;; shift += 7) {
                const std::uint8_t byte = gaps_[at_++];
                gap |= static_cast<std::uint32_t>(byte & 0x7FU) << shift;
                if ((byte & 0x80U) == 0) break;
            }
            place = first_ ? gap : place_ + gap;
            place_ = place;
            first_ = false;
            return true;
        }

    private:
        const std::vector<std::uint8_t>& gaps_;
        std::size_t at_ = 0;
        std::size_t end_ = 0;
        std::uint32_t place_ = 0;
        bool first_ = true;
    };
    static void Prefetch(const void* memory) { __builtin_prefetch(memory); }
    static std::size_t PairCode(char c) {
        if (c >= 'A' && c <= 'Z') return static_cast<std::size_t>(c - 'A');
        if (c >= '0' && c <= '9') return 26 + static_cast<std::size_t>(c - '0');
        return c == '/' ? 36 : 37;
    }
};

}  // namespace talven
