// The call check on the screen: the known stations that contain the typed call, worked
// ones marked, the duplicate alert, and a completed call in the call field.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "model/call_check.h"
#include "model/state.h"

namespace talven {

// The heading over earlier QSOs listed in the side panel.
constexpr std::string_view QsoInfoHeading = "Mc  UT     Sent  Rcvd";
// Band, time and the exchange of an earlier QSO's line, lined up under the heading.
std::string QsoInfoLine(std::string_view line);

// The colours of what the super check partial file adds to the side panel: its calls,
// the calls one character off, and in those the character that is off.
constexpr int FileMatchColour = LightCyan;
constexpr int OneOffColour = LightGreen;
constexpr int OffCharacterColour = Yellow;

// The slot of the panel the super check partial file's calls begin in: after the stations,
// and below the earlier QSO of a duplicate, which stands in rows 3 and 4.
int FirstFileSlot(const ContestState& st, const CallMatches& matches);

// Lists the matching stations in the side panel, worked ones on the current band in light
// red, then what the super check partial file adds, and shows " DUPE " with the earlier
// QSO when DupeFlag is set, unless the tour banner holds the alert area.
void ShowCallMatches(Console& con, const ContestState& st, const CallMatches& matches,
                     const std::vector<PanelCall>& fileCalls);
// Writes a completed call over the typed text, blanking what of a longer text is left.
void ShowCompletedCall(Console& con, std::string_view call, std::size_t shownWidth);

}  // namespace talven
