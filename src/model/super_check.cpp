// The calls of a super check partial file and their indexes.
#include "model/super_check.h"

#include <algorithm>

namespace talven {
namespace {

// FNV-1a over the call's text, its bits then stirred so that the low ones, which pick the
// slot, depend on every character.
std::uint32_t Hash(std::string_view call) {
    std::uint32_t h = 2166136261U;
    for (char c : call) h = (h ^ static_cast<unsigned char>(c)) * 16777619U;
    return h ^ (h >> 15);
}

}  // namespace

std::size_t SuperCheckCalls::CallAt(std::size_t at) const {
    const auto next = std::upper_bound(starts.begin(), starts.end(), static_cast<std::uint32_t>(at));
    return static_cast<std::size_t>(next - starts.begin()) - 1;
}

void SuperCheckCalls::Append(std::string_view call) {
    text.append(call).push_back('\n');
    starts.push_back(static_cast<std::uint32_t>(text.size()));
}

void SuperCheckCalls::Finish() {
    DropRepeats();
    characterCounts.fill(0);
    for (char c : text) ++characterCounts[static_cast<unsigned char>(c)];
    IndexPairs();
}

namespace {

// Writes a gap in bytes of seven bits, low ones first; returns how many it took.
std::size_t PutGap(std::uint32_t gap, std::uint8_t* out) {
    std::size_t n = 0;
    for (; gap >= 0x80U; gap >>= 7) {
        if (out != nullptr) out[n] = static_cast<std::uint8_t>((gap & 0x7FU) | 0x80U);
        ++n;
    }
    if (out != nullptr) out[n] = static_cast<std::uint8_t>(gap);
    return n + 1;
}

}  // namespace

void SuperCheckCalls::IndexPairs() {
    constexpr std::size_t pairs = PairCodes * PairCodes;
    // Twice through the calls: first the room each pair's list takes, then the lists, so
    // that the index is one block of its exact size. last: one past the place of the last
    // call given to each pair (0: none yet).
    std::vector<std::uint32_t> last(pairs, 0);
    std::vector<std::uint32_t> bytes(pairs, 0);
    pairCalls.assign(pairs, 0);
    auto eachPair = [&](auto put) {
        std::fill(last.begin(), last.end(), 0U);
        for (std::uint32_t i = 0; i < Count(); ++i) {
            const std::string_view call = Call(i);
            for (std::size_t k = 1; k < call.size(); ++k) {
                const std::size_t pair = Pair(call[k - 1], call[k]);
                if (last[pair] == i + 1) continue;  // a pair twice in one call is listed once
                put(pair, last[pair] == 0 ? i : i + 1 - last[pair]);
                last[pair] = i + 1;
            }
        }
    };
    eachPair([&](std::size_t pair, std::uint32_t gap) {
        bytes[pair] += static_cast<std::uint32_t>(PutGap(gap, nullptr));
        ++pairCalls[pair];
    });
    pairFrom.assign(pairs + 1, 0);
    for (std::size_t p = 0; p < pairs; ++p) pairFrom[p + 1] = pairFrom[p] + bytes[p];
    pairGaps.assign(pairFrom[pairs], 0);
    std::vector<std::uint32_t> end(pairFrom.begin(), pairFrom.end() - 1);
    eachPair([&](std::size_t pair, std::uint32_t gap) {
        end[pair] += static_cast<std::uint32_t>(PutGap(gap, pairGaps.data() + end[pair]));
    });
}

std::size_t SuperCheckCalls::SlotOf(std::string_view call, std::uint32_t hash) const {
    const std::uint32_t placeMask = (1U << placeBits) - 1;
    const std::size_t mask = slots.size() - 1;
    std::size_t slot = hash & mask;
    for (; slots[slot] != 0; slot = (slot + 1) & mask)
        if ((slots[slot] & ~placeMask) == (hash & ~placeMask) && Call(PlaceIn(slots[slot])) == call) break;
    return slot;
}

std::size_t SuperCheckCalls::Find(std::string_view call) const {
    if (slots.empty()) return NotHeld;
    const std::uint32_t taken = slots[SlotOf(call, Hash(call))];
    return taken == 0 ? NotHeld : PlaceIn(taken);
}

void SuperCheckCalls::FindEach(const std::vector<std::string_view>& texts, std::vector<std::uint32_t>& found) const {
    if (slots.empty()) return;
    std::vector<std::uint32_t> hashes(texts.size());
    for (std::size_t k = 0; k < texts.size(); ++k) {
        hashes[k] = Hash(texts[k]);
        Prefetch(&slots[hashes[k] & (slots.size() - 1)]);
    }
    for (std::size_t k = 0; k < texts.size(); ++k)
        if (const std::uint32_t taken = slots[SlotOf(texts[k], hashes[k])]; taken != 0)
            found.push_back(static_cast<std::uint32_t>(PlaceIn(taken)));
}

std::vector<bool> SuperCheckCalls::IndexCalls() {
    std::size_t size = 16;
    while (size < Count() + Count() / 2) size *= 2;
    slots.assign(size, 0);
    // The text's places are 32 bits, so a place plus one always fits in 31.
    placeBits = 1;
    while (placeBits < 31 && (std::size_t{1} << placeBits) <= Count()) ++placeBits;
    const std::uint32_t placeMask = (1U << placeBits) - 1;
    // A call already in the table when its turn comes is a repeat of one before it, which
    // keeps the slot.
    std::vector<bool> repeated(Count(), false);
    for (std::uint32_t i = 0; i < Count(); ++i) {
        const std::uint32_t hash = Hash(Call(i));
        const std::size_t slot = SlotOf(Call(i), hash);
        if (slots[slot] == 0) slots[slot] = (hash & ~placeMask) | (i + 1);
        else repeated[i] = true;
    }
    return repeated;
}

void SuperCheckCalls::DropRepeats() {
    // The first of equal calls is the one kept.
    const std::vector<bool> repeated = IndexCalls();
    if (std::find(repeated.begin(), repeated.end(), true) == repeated.end()) return;

    std::string kept = "\n";
    kept.reserve(text.size());
    std::vector<std::uint32_t> keptStarts{1};
    for (std::size_t i = 0; i < Count(); ++i) {
        if (repeated[i]) continue;
        kept.append(Call(i)).push_back('\n');
        keptStarts.push_back(static_cast<std::uint32_t>(kept.size()));
    }
    text = std::move(kept);
    starts = std::move(keptStarts);
    IndexCalls();
}

}  // namespace talven
