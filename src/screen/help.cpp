// The help panel and the alert of an implausible call.
#include "screen/help.h"

#include <array>
#include <string_view>

#include "screen/areas.h"
#include "screen/entry_fields.h"
#include "screen/primitives.h"

namespace talven {

namespace {

// The panel's rows in order; \x18 and \x19 are the up and down arrows of the PC
// character set. "Delete last" runs on: the first of its trailing blanks fills the
// panel's last column, so the window wraps and "QSO" stands on the row below.
constexpr std::array<std::string_view, 13> HelpLines = {
    " Alt+F1/F2 Bands \x18\x19",
    " Alt+B/V   Bands \x18\x19",
    " Alt+D     Check Call",
    " Alt+E     Edit Log",
    " Alt+H     Help On/Off",
    " Alt+W     Clear QSO",
    " Alt+X     Quit",
    " Alt+Y     Delete last                QSO",
    " Alt+Ins   Edit Sent",
    "     Ins   Edit Sent",
    " Pg Up/Dwn Sent_NR \x18\x19",
    " ENTER     Logging QSO",
    " F12       Logging QSO",
};

}  // namespace

void ShowHelp(Console& con, const ContestState& st) {
    OpenPane(con, 58, 2, 80, 15, LightGray, Blue);
    for (std::size_t i = 0; i < HelpLines.size(); ++i) {
        con.WriteText(HelpLines[i]);
        // The last row takes no line break: it would scroll the panel.
        if (i + 1 < HelpLines.size()) con.NewLine();
    }
    con.SetBackColour(LightGray);
    con.SetTextColour(Blue);
    ReturnToActiveField(con, st);
}

void ShowCallAlert(Console& con, const ContestState& st) {
    Beep(con);
    SetWindow(con, AlertText);
    con.SetBackColour(LightGray);
    con.SetTextColour(Red);
    con.WriteText("CALL?");
    con.SetTextColour(Blue);
    ReturnToActiveField(con, st);
}

}  // namespace talven
