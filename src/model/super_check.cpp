// The calls of a super check partial file and their indexes.
#include "model/super_check.h"

#include <algorithm>
#include <numeric>

namespace talven {
namespace {

// The orders of the indexes: shorter calls first, and calls of one length by their text,
// or by their text read backwards.
bool Earlier(std::string_view a, std::string_view b) { return a.size() != b.size() ? a.size() < b.size() : a < b; }
bool EarlierBackwards(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return a.size() < b.size();
    return std::lexicographical_compare(a.rbegin(), a.rend(), b.rbegin(), b.rend());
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
    DropRepeatsAndIndex();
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

void SuperCheckCalls::DropRepeatsAndIndex() {
    std::vector<std::uint32_t> order(Count());
    std::iota(order.begin(), order.end(), 0U);
    // Equal calls stay in the file's order, so the first of them is the one kept.
    std::stable_sort(order.begin(), order.end(),
                     [this](std::uint32_t a, std::uint32_t b) { return Earlier(Call(a), Call(b)); });
    std::vector<bool> repeated(Count(), false);
    bool anyRepeated = false;
    for (std::size_t k = 1; k < order.size(); ++k) {
        repeated[order[k]] = Call(order[k]) == Call(order[k - 1]);
        anyRepeated = anyRepeated || repeated[order[k]];
    }
    if (!anyRepeated) {
        byCall = std::move(order);
        IndexBackwards();
        return;
    }

    // The calls kept, moved down over those dropped; a call's new place is its old one
    // less the calls dropped before it.
    std::vector<std::uint32_t> newPlace(Count());
    std::string kept = "\n";
    kept.reserve(text.size());
    std::vector<std::uint32_t> keptStarts{1};
    for (std::size_t i = 0; i < Count(); ++i) {
        newPlace[i] = static_cast<std::uint32_t>(keptStarts.size() - 1);
        if (repeated[i]) continue;
        kept.append(Call(i)).push_back('\n');
        keptStarts.push_back(static_cast<std::uint32_t>(kept.size()));
    }
    text = std::move(kept);
    starts = std::move(keptStarts);
    byCall.clear();
    for (std::uint32_t i : order)
        if (!repeated[i]) byCall.push_back(newPlace[i]);

    IndexBackwards();
}

void SuperCheckCalls::IndexBackwards() {
    byCallBackwards.resize(Count());
    std::iota(byCallBackwards.begin(), byCallBackwards.end(), 0U);
    std::sort(byCallBackwards.begin(), byCallBackwards.end(),
              [this](std::uint32_t a, std::uint32_t b) { return EarlierBackwards(Call(a), Call(b)); });
}

bool SuperCheckCalls::Holds(std::string_view call) const {
    std::vector<std::uint32_t> found;
    Beginning(call, call.size(), found);
    return !found.empty();
}

void SuperCheckCalls::Beginning(std::string_view head, std::size_t length, std::vector<std::uint32_t>& found) const {
    // The first call of the length that does not sort before head: the calls beginning
    // with it follow.
    auto at = std::partition_point(byCall.begin(), byCall.end(), [&](std::uint32_t i) {
        const std::string_view call = Call(i);
        return call.size() < length || (call.size() == length && call < head);
    });
    for (; at != byCall.end() && Call(*at).size() == length && Call(*at).starts_with(head); ++at) found.push_back(*at);
}

void SuperCheckCalls::Ending(std::string_view tail, std::size_t length, std::vector<std::uint32_t>& found) const {
    auto at = std::partition_point(byCallBackwards.begin(), byCallBackwards.end(), [&](std::uint32_t i) {
        const std::string_view call = Call(i);
        return call.size() < length ||
               (call.size() == length &&
                std::lexicographical_compare(call.rbegin(), call.rend(), tail.rbegin(), tail.rend()));
    });
    for (; at != byCallBackwards.end() && Call(*at).size() == length && Call(*at).ends_with(tail); ++at)
        found.push_back(*at);
}

}  // namespace talven
