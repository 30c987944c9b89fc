// The call check on the screen: the known stations that contain the typed call, worked
// ones marked, the duplicate alert, and a completed call in the call field.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "model/call_check.h"
#include "model/state.h"

namespace talven {

// The heading over earlier QSOs listed in the side panel.
constexpr std::string_view QsoInfoHeading = "Mc  UT     Sent  Rcvd";
// Band, time and the exchange of an earlier QSO's line, lined up under the heading.
std::string QsoInfoLine(std::string_view line);

// Lists the matching stations in the side panel, worked ones on the current band in light
// red, and shows " DUPE " with the earlier QSO when DupeFlag is set, unless the tour
// banner holds the alert area.
void ShowCallMatches(Console& con, const ContestState& st, const CallMatches& matches);
// Writes a completed call over the typed text, blanking what of a longer text is left.
void ShowCompletedCall(Console& con, std::string_view call, std::size_t shownWidth);

}  // namespace talven
