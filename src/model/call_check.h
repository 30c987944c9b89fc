// The rules of the call check: which known stations a typed call matches, which of them
// make a duplicate, which call a typed suffix completes to, and whether a call may be logged.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
// among them too. With a super check partial file, a "?" typed stands for any one
// character of the call.
CallMatches MatchingStations(const ContestState& st);

// What the super check partial file adds to the side panel after the stations: its calls
// that contain the typed call, then the calls of either list one character off it.
enum class CallGroup : std::uint8_t { FileMatch, OneOff };
struct PanelCall {
    std::string_view call;
    CallGroup group = CallGroup::FileMatch;
    bool worked = false;  // on the current band in this tour
    int odd = -1;         // 0-based place of the character that is off; -1: none
};
// The calls of the file that contain the typed call and are not known stations, those
// beginning with it first, then the rest, each in the file's order; then, from three typed
// characters on, the known stations and then the file's calls with one character changed,
// added or dropped. At most room of them; none without a file.
std::vector<PanelCall> SuperCheckMatches(const ContestState& st, int room);
// Where the typed call stands in call, "?" standing for any one character; npos: nowhere.
std::size_t FindTypedCall(std::string_view typed, std::string_view call);
// The place in call of the one character by which it is off the typed call ("?" standing
// for any one): changed, added, or, for one dropped, the character after the gap (the last
// when the dropped one ended the call); -1 when call is not one character off.
int OneOffPlace(std::string_view typed, std::string_view call);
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
