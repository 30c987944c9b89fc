// The rules of the call check.
#include "model/call_check.h"

#include <algorithm>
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

std::string_view EntryCall(const StationEntry& entry) {
    std::string_view call = entry.Sub(1, 8);
    return call.substr(0, call.find_last_not_of(' ') + 1);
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

constexpr std::size_t NoPair = static_cast<std::size_t>(-1);

// The pair of side-by-side characters of the typed call, neither a "?", that the fewest of
// the file's calls hold; NoPair when there is none, or the file has no pair index.
std::size_t RarestPair(const SuperCheckCalls& file, std::string_view typed) {
    std::size_t rarest = NoPair;
    if (file.pairFrom.empty()) return rarest;
    for (std::size_t k = 1; k < typed.size(); ++k) {
        if (typed[k - 1] == AnyCharacter || typed[k] == AnyCharacter) continue;
        const std::size_t pair = SuperCheckCalls::Pair(typed[k - 1], typed[k]);
        if (rarest == NoPair || file.CallsWithPair(pair) < file.CallsWithPair(rarest)) rarest = pair;
    }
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
    const std::size_t pair = RarestPair(file, typed);
    const std::size_t anchor = RarestCharacter(file, typed);
    if (pair != NoPair) {
        // The calls holding the typed call's rarest pair of characters, in the file's order,
        // are all that can hold the typed call.
        file.ForCallsWithPair(pair, [&](std::uint32_t i) {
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

// The places, in the file's order, of the calls that may be one character off the typed
// call. The one difference leaves either the first half of the typed call or the rest of
// it standing as it was, at the call's beginning or at its end, so the calls beginning
// with the one or ending with the other are all that can be. A "?" fits any character,
// which no index can look up: then every call may be.
std::vector<std::uint32_t> OneOffCandidates(const SuperCheckCalls& file, std::string_view typed) {
    std::vector<std::uint32_t> places;
    if (typed.find(AnyCharacter) != std::string_view::npos) {
        places.resize(file.Count());
        std::iota(places.begin(), places.end(), 0U);
        return places;
    }
    const std::size_t half = (typed.size() + 1) / 2;
    for (std::size_t length = typed.size() - 1; length <= typed.size() + 1; ++length) {
        file.Beginning(typed.substr(0, half), length, places);
        file.Ending(typed.substr(half), length, places);
    }
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return places;
}

// From this many typed characters, one off is near enough to be worth a warning.
constexpr std::size_t OneOffFrom = 3;

void AddOneOff(const ContestState& st, std::string_view typed, std::size_t room, std::vector<PanelCall>& out) {
    if (typed.size() < OneOffFrom) return;
    for (int j = 1; j <= st.contest.StationCount && out.size() < room; ++j) {
        const StationEntry& entry = st.contest.StationTable[j];
        if (int odd = -1; OneOffNotHolding(typed, EntryCall(entry), odd))
            out.push_back({EntryCall(entry), CallGroup::OneOff, WorkedOn(entry, st.contest.CurrentBand), odd});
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
    return call.size() >= 4 && digit && letter;
}

}  // namespace talven
