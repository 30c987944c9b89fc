// The station line, row 23: the radio's frequency and mode, the keyer's speed, how the
// operator keys, and what is being sent. Drawn only when a radio or a keyer is configured.
#pragma once

#include <string>

#include "console/console.h"
#include "station/station_link.h"
#include "sys/moment.h"

namespace talven {

constexpr int StationRow = 23;
// The last column stays blank: a character there would scroll the one-row window.
constexpr std::size_t StationLineWidth = 79;

// Text being sent as it fits in width columns: what does not fit is cut where "..." shows
// it, and the part the keyer reports gone out is kept in sight. sentShown: how many of the
// shown characters stand for text gone out.
struct SendingShown {
    std::string text;
    std::size_t sentShown = 0;
};
SendingShown FitSending(std::string_view text, std::size_t sent, std::size_t width);

// The line as it reads, without its trailing blanks, and the columns (1-based, sentTo
// inclusive; none when sentTo < sentFrom) of text gone out.
struct StationLine {
    std::string text;
    int sentFrom = 1;
    int sentTo = 0;
};
// lead: what stands in the radio's place in a practice.
StationLine StationLineOf(const StationLink& link, Moment now, std::string_view lead = {});
std::string StationLineText(const StationLink& link, Moment now);
// Writes the line when it differs from what row 23 shows, LightGray on Black and what has
// gone out DarkGray; true when it did, which leaves row 23's window current.
bool ShowStationLine(Console& con, const StationLink& link, Moment now, std::string_view lead = {});

}  // namespace talven
