// The rules of the call check.
#include "model/call_check.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <numeric>

#include "model/formats.h"
#include "model/record_station.h"

namespace talven {
namespace {

constexpr char AnyCharacter = '?';

// A typed character against one of a call: "?" stands for any, but not for a blank, which
// is no character of a call, nor for the end of a call in the file's text.
bool Fits(char typed, char c) { return typed == c || (typed == AnyCharacter && c != ' ' && c != '\n'); }

// Where the typed call first stands in a station's entry, 1-based as Pos; a "?" stands
// only for a character of the call, never for a band mark.
std::size_t PosInEntry(std::string_view typed, std::string_view entry) {
    if (typed.find(AnyCharacter) == std::string_view::npos) return Pos(typed, entry);
    for (std::size_t at = 0; at + typed.size() <= entry.size(); ++at) {
        bool fits = true;
        for (std::size_t k = 0; k < typed.size() && fits; ++k)
            fits = typed[k] == AnyCharacter ? at + k < BandMarkOffset && Fits(typed[k], entry[at + k])
                                            : typed[k] == entry[at + k];
        if (fits) return at + 1;
    }
    return 0;
}

// The call of a station's entry: its first eight characters, less the blanks that pad it.
// Plain loops: it is taken for every station at every key.
std::string_view EntryCall(const StationEntry& entry) {
    const std::string_view call = entry.view().substr(0, 8);
    std::size_t length = call.size();
    while (length > 0 && call[length - 1] == ' ') --length;
    return call.substr(0, length);
}

// The place in the typed call of its character that the file's calls hold least often;
// npos when it holds nothing but "?".
std::size_t RarestCharacter(const SuperCheckCalls& file, std::string_view typed) {
    std::size_t rarest = std::string_view::npos;
    for (std::size_t k = 0; k < typed.size(); ++k)
        if (typed[k] != AnyCharacter &&
            (rarest == std::string_view::npos || file.Occurrences(typed[k]) < file.Occurrences(typed[rarest])))
            rarest = k;
    return rarest;
}

constexpr std::size_t NoPair = SuperCheckCalls::NoPair;

// Reading a pair's list beside the rarest one costs about a byte a call of it, looking at a
// call of the file far more: a list this many times longer still pays for the calls it
// spares.
constexpr std::uint32_t AlsoWalkedWithin = 8;

// The two pairs of side-by-side characters of the typed call, neither a "?", that the
// fewest of the file's calls hold, the second only while its list is worth walking beside
// the first; NoPair where there is none, or the file has no pair index.
std::array<std::size_t, 2> RarestPairs(const SuperCheckCalls& file, std::string_view typed) {
    std::array<std::size_t, 2> rarest{NoPair, NoPair};
    if (file.pairFrom.empty()) return rarest;
    auto fewer = [&](std::size_t a, std::size_t b) {
        return b == NoPair || file.CallsWithPair(a) < file.CallsWithPair(b);
    };
    for (std::size_t k = 1; k < typed.size(); ++k) {
        if (typed[k - 1] == AnyCharacter || typed[k] == AnyCharacter) continue;
        const std::size_t pair = SuperCheckCalls::Pair(typed[k - 1], typed[k]);
        if (pair == rarest[0] || pair == rarest[1]) continue;
        if (fewer(pair, rarest[0])) rarest = {pair, rarest[0]};
        else if (fewer(pair, rarest[1])) rarest[1] = pair;
    }
    if (rarest[1] != NoPair && file.CallsWithPair(rarest[1]) > AlsoWalkedWithin * file.CallsWithPair(rarest[0]))
        rarest[1] = NoPair;
    return rarest;
}

// Whether the typed call stands in text at, inside one call.
bool FitsAt(std::string_view typed, std::string_view text, std::size_t at) {
    if (at + typed.size() > text.size()) return false;
    for (std::size_t k = 0; k < typed.size(); ++k)
        if (!Fits(typed[k], text[at + k])) return false;
    return true;
}

// The file's calls that contain the typed call and are no known station: those beginning
// with it, then the others, each in the file's order, each at most room.
void AddFileMatches(const ContestState& st, std::string_view typed, std::size_t room, std::vector<PanelCall>& out) {
    const SuperCheckCalls& file = st.contest.SuperCheck;
    std::vector<std::string_view> leading, inside;
    // Whether the call is wanted; false once nothing more is.
    auto take = [&](std::string_view call, bool begins) {
        std::vector<std::string_view>& list = begins ? leading : inside;
        if (list.size() < room && !IsKnownStation(st, call)) list.push_back(call);
        return leading.size() < room;
    };
    const std::array<std::size_t, 2> pairs = RarestPairs(file, typed);
    const std::size_t anchor = RarestCharacter(file, typed);
    if (pairs[0] != NoPair) {
        // The calls holding the typed call's rarest pairs of characters, in the file's order,
        // are all that can hold the typed call.
        file.ForCallsWithPairs(pairs[0], pairs[1], [&](std::uint32_t i) {
            const std::size_t at = FindTypedCall(typed, file.Call(i));
            return at == std::string_view::npos || take(file.Call(i), at == 0);
        });
    } else if (anchor == std::string_view::npos) {
        // Nothing but "?", which any character fits: each call is looked at.
        for (std::size_t i = 0; i < file.Count(); ++i) {
            const std::size_t at = FindTypedCall(typed, file.Call(i));
            if (at != std::string_view::npos && !take(file.Call(i), at == 0)) break;
        }
    } else {
        // One pass through the whole text, stopping only where the typed call's rarest
        // character stands, finds every call holding it, each at its first place.
        const std::string_view text = file.text;
        for (std::size_t hit = text.find(typed[anchor], anchor + 1); hit != std::string_view::npos;) {
            const std::size_t at = hit - anchor;
            if (!FitsAt(typed, text, at)) {
                hit = text.find(typed[anchor], hit + 1);
                continue;
            }
            const std::size_t i = file.CallAt(at);
            if (!take(file.Call(i), text[at - 1] == '\n')) break;
            hit = text.find(typed[anchor], file.starts[i + 1] + anchor);
        }
    }
    for (const std::vector<std::string_view>* list : {&leading, &inside})
        for (std::string_view call : *list)
            if (out.size() < room) out.push_back({call, CallGroup::FileMatch, false, -1});
}

// A call one character off the typed call, and not one that holds it, which the groups
// before have shown; odd: the place of the character that is off.
bool OneOffNotHolding(std::string_view typed, std::string_view call, int& odd) {
    odd = OneOffPlace(typed, call);
    return odd >= 0 && FindTypedCall(typed, call) == std::string_view::npos;
}

// What a call of the file can hold: letters, digits and "/".
constexpr std::string_view CallCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/";

// The places, in the file's order, of the calls that may be one character off the typed
// call. Each text one character off it (one changed, added or dropped: some 400 for a call
// of five) is looked up in the file. A "?" fits any character, which no lookup can find:
// then every call may be.
std::vector<std::uint32_t> OneOffCandidates(const SuperCheckCalls& file, std::string_view typed) {
    std::vector<std::uint32_t> places;
    if (typed.find(AnyCharacter) != std::string_view::npos) {
        places.resize(file.Count());
        std::iota(places.begin(), places.end(), 0U);
        return places;
    }
    // Every text one off, side by side in one block made big enough at the start, so that
    // the views of them stay good as it fills.
    const std::size_t n = typed.size();
    const std::size_t count = (n + 1) * CallCharacters.size() + n * CallCharacters.size();
    std::string texts;
    texts.reserve(count * (n + 1));
    std::vector<std::string_view> near;
    near.reserve(count);
    // The typed call's first at characters, then middle, then its characters from skip on.
    auto add = [&](std::size_t at, std::string_view middle, std::size_t skip) {
        const std::size_t from = texts.size();
        texts.append(typed.substr(0, at)).append(middle).append(typed.substr(skip));
        near.emplace_back(texts.data() + from, texts.size() - from);
    };
    for (std::size_t at = 0; at <= n; ++at) {
        for (const char& c : CallCharacters) add(at, {&c, 1}, at);  // one added
        if (at == n) break;
        add(at, {}, at + 1);  // one dropped
        for (const char& c : CallCharacters)
            if (c != typed[at]) add(at, {&c, 1}, at + 1);  // one changed
    }
    file.FindEach(near, places);
    // A call can be reached twice, as one added between two equal characters is.
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return places;
}

// From this many typed characters, one off is near enough to be worth a warning.
constexpr std::size_t OneOffFrom = 3;

// The first eight characters of a station's entry, or a typed call padded as the entries
// pad theirs, read as one number, the first character in its lowest byte; so eight
// characters are compared at once.
using CallWord = std::uint64_t;
CallWord WordOf(const char* eight) {
    CallWord word = 0;
    std::memcpy(&word, eight, sizeof word);
    return word;
}
// The word less its first bytes, and its first bytes alone.
CallWord After(CallWord word, std::size_t bytes) { return bytes >= 8 ? 0 : word >> (8 * bytes); }
CallWord First(CallWord word, std::size_t bytes) {
    return bytes >= 8 ? word : word & ((CallWord{1} << (8 * bytes)) - 1);
}

// Whether an entry's call may be one character off the typed call, from their words: after
// the first character where they differ, the rest must be the same in both (one changed),
// one on in the entry (one added) or one on in the typed call (one dropped), the blanks
// after a call standing for its end. Every call one off passes; the few others that do
// are turned away by OneOffPlace.
bool MayBeOneOff(CallWord typed, CallWord entry) {
    const CallWord differ = typed ^ entry;
    if (differ == 0) return false;
    const auto at = static_cast<std::size_t>(std::countr_zero(differ)) / 8;
    return After(differ, at + 1) == 0 || After(entry, at + 1) == First(After(typed, at), 7 - at) ||
           First(After(entry, at), 7 - at) == After(typed, at + 1);
}

// The words stand for the calls only when the typed call leaves a blank in its eight
// characters, holds no "?", and the machine puts the first byte lowest.
bool WordsFit(std::string_view typed) {
    return std::endian::native == std::endian::little && typed.size() < 8 &&
           typed.find(AnyCharacter) == std::string_view::npos;
}

void AddOneOff(const ContestState& st, std::string_view typed, std::size_t room, std::vector<PanelCall>& out) {
    if (typed.size() < OneOffFrom) return;
    const bool words = WordsFit(typed);
    std::array<char, 8> padded{};
    padded.fill(' ');
    std::copy_n(typed.begin(), std::min(typed.size(), padded.size()), padded.begin());
    const CallWord typedWord = WordOf(padded.data());
    for (int j = 1; j <= st.contest.StationCount && out.size() < room; ++j) {
        const StationEntry& entry = st.contest.StationTable[j];
        if (words && entry.view().size() >= 8 && !MayBeOneOff(typedWord, WordOf(entry.view().data()))) continue;
        const std::string_view call = EntryCall(entry);
        if (int odd = -1; OneOffNotHolding(typed, call, odd))
            out.push_back({call, CallGroup::OneOff, WorkedOn(entry, st.contest.CurrentBand), odd});
    }
    const SuperCheckCalls& file = st.contest.SuperCheck;
    for (std::uint32_t i : OneOffCandidates(file, typed)) {
        if (out.size() >= room) break;
        const std::string_view call = file.Call(i);
        // The known stations were offered above, with their marks.
        if (int odd = -1; OneOffNotHolding(typed, call, odd) && !IsKnownStation(st, call))
            out.push_back({call, CallGroup::OneOff, false, odd});
    }
}

}  // namespace

CallMatches MatchingStations(const ContestState& st) {
    CallMatches matches;
    const std::string_view typed = st.entry.CallField.view();
    const std::string call8 = StationKey(st.entry.CallField);
    const bool anyCharacter = st.contest.SuperCheck.Configured();
    for (int j = 1; j <= st.contest.StationCount && matches.count < CallMatchCapacity; ++j) {
        const StationEntry& entry = st.contest.StationTable[j];
        const std::size_t at = anyCharacter ? PosInEntry(typed, entry.view()) : Pos(typed, entry.view());
        if (at < 1 || at > BandMarkOffset) continue;
        matches.station[static_cast<std::size_t>(matches.count++)] = static_cast<std::uint16_t>(j);
        if (WorkedOn(entry, st.contest.CurrentBand) && entry.Sub(1, 8) == call8) matches.duplicate = true;
    }
    return matches;
}

std::vector<PanelCall> SuperCheckMatches(const ContestState& st, int room) {
    std::vector<PanelCall> calls;
    if (!st.contest.SuperCheck.Configured() || room <= 0) return calls;
    const std::string_view typed = st.entry.CallField.view();
    AddFileMatches(st, typed, static_cast<std::size_t>(room), calls);
    AddOneOff(st, typed, static_cast<std::size_t>(room), calls);
    return calls;
}

std::size_t FindTypedCall(std::string_view typed, std::string_view call) {
    if (typed.find(AnyCharacter) == std::string_view::npos) return call.find(typed);
    for (std::size_t at = 0; at + typed.size() <= call.size(); ++at) {
        std::size_t k = 0;
        while (k < typed.size() && Fits(typed[k], call[at + k])) ++k;
        if (k == typed.size()) return at;
    }
    return std::string_view::npos;
}

int OneOffPlace(std::string_view typed, std::string_view call) {
    const std::size_t n = typed.size();
    const std::size_t m = call.size();
    if (m + 1 < n || m > n + 1 || m == 0) return -1;
    // The first place they differ is where the one difference can be put (a "?" only
    // ever widens what fits, so nothing later fits better).
    std::size_t at = 0;
    while (at < n && at < m && Fits(typed[at], call[at])) ++at;
    // What follows the difference: the same place in both when changed, one on in the
    // call when added, one on in the typed call when dropped.
    if (m == n && at == n) return -1;  // no difference at all
    const std::size_t typedNext = m == n + 1 ? at : at + 1;
    const std::size_t callNext = m + 1 == n ? at : at + 1;
    for (std::size_t t = typedNext, c = callNext; t < n; ++t, ++c)
        if (!Fits(typed[t], call[c])) return -1;
    return static_cast<int>(std::min(at, m - 1));
}

bool WorkedOn(const StationEntry& entry, int band) {
    return entry.At(BandMarkOffset + static_cast<std::size_t>(band)) == '1';
}

const QsoLine* LatestQsoOnBand(const ContestState& st, std::string_view call8) {
    // Going back from the newest QSO makes the first hit the latest one.
    for (int i = st.contest.QsoCount; i >= 1; --i) {
        const QsoLine& line = st.contest.QsoLineStore[i]->line;
        if (Field(line, QsoLineColumn::Station) == call8 &&
            Field(line, QsoLineColumn::Band) == BandName[st.contest.CurrentBand])
            return &line;
    }
    return nullptr;
}

std::optional<std::string> CompletionFor(const ContestState& st) {
    if (st.entry.CallField.empty()) return std::nullopt;
    // The suffix must be equal as a whole: "AB" does not complete to a station whose suffix is
    // "ABC".
    const std::string_view suffix = st.entry.CallField.Sub(1, 3);
    for (int j = 1; j <= st.contest.StationCount; ++j)
        if (st.contest.SuffixTable[j] == suffix) return WithoutTrailingBlanks(st.contest.StationTable[j].Sub(1, 8));
    return std::nullopt;
}

bool IsPlausibleCall(std::string_view call) {
    bool digit = false;
    bool letter = false;
    for (char c : call) {
        digit = digit || (c >= '0' && c <= '9') || c == '?';
        letter = letter || (c >= 'A' && c <= 'Z');
    }
    // "Q1AB" passes and "Q1A" is too short; other characters are not refused here.
    return call.size() >= 4 && digit && letter;
}

}  // namespace talven
