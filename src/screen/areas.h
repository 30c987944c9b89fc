// The places on the main screen that several views and commands draw in.
#pragma once

#include "console/console.h"
#include "screen/entry_fields.h"
#include "screen/primitives.h"

namespace talven {

// A rectangle of the screen, 1-based columns and rows, both ends included.
struct Area {
    int x1, y1, x2, y2;
};

// The side panel beside the log box: the call check lists and the QSO lists.
constexpr Area SidePanel{58, 2, 80, 20};
// The side panel below its first row, which keeps what it showed.
constexpr Area SidePanelBelowTop{58, 3, 80, 20};
// The status line's alert area, with the column after it that the tour banner also fills.
constexpr Area TourBannerArea{46, StatusRow, 55, StatusRow};
constexpr Area AlertArea{46, StatusRow, 54, StatusRow};
// Where " DUPE " and "CALL?" stand within the alert area.
constexpr Area AlertText{48, StatusRow, 54, StatusRow};
// The number sent, with the blanks after it.
constexpr Area SentNumberArea{32, StatusRow, 38, StatusRow};
// The entry line of the status line, from the band to the alert area.
constexpr Area EntryLineArea{4, StatusRow, 55, StatusRow};
// The log box within its frame, and the list of the last QSOs inside it.
constexpr Area LogBox{4, 15, 55, 20};
constexpr Area LogBoxList{5, 15, 54, 20};

inline void SetWindow(Console& con, const Area& area) { con.SetWindow(area.x1, area.y1, area.x2, area.y2); }
inline void OpenPane(Console& con, const Area& area, int background, int text) {
    OpenPane(con, area.x1, area.y1, area.x2, area.y2, background, text);
}

}  // namespace talven
