// The rules of the call check: which known stations a typed call matches, which of them
// make a duplicate, which call a typed suffix completes to, and whether a call may be logged.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/state.h"

namespace talven {

// The side panel lists at most this many matching stations: two columns of nineteen.
constexpr int CallMatchRows = 19;
constexpr int CallMatchCapacity = 2 * CallMatchRows;

// The first stations of StationTable whose call contains the typed call, in table order.
struct CallMatches {
    std::array<std::uint16_t, CallMatchCapacity> station{};
    int count = 0;
    // One of them is the typed call itself, already worked on the current band.
    bool duplicate = false;
};

// The typed call may stand anywhere in a station's call, but a place among the band marks
// does not count. Only the first CallMatchCapacity matches are looked at, the duplicate
// among them too.
CallMatches MatchingStations(const ContestState& st);
// The station scored on band in the current tour.
bool WorkedOn(const StationEntry& entry, int band);
// The newest QSO in memory with this station key on the current band, or nullptr.
const QsoLine* LatestQsoOnBand(const ContestState& st, std::string_view call8);
// The call that the typed suffix (its first three characters) completes to: the first
// station with that suffix. None for an empty field, which is no suffix.
std::optional<std::string> CompletionFor(const ContestState& st);
// At least four characters, a digit (or "?") and a capital letter.
bool IsPlausibleCall(std::string_view call);

}  // namespace talven
