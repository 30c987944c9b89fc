// The headless console with the status line drawn and a contest state beside it, and
// helpers that set up known stations, band marks and QSO lines directly in the state.
#pragma once

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>

#include "console/headless_console.h"
#include "model/call_suffix.h"
#include "model/formats.h"
#include "model/qso_register.h"
#include "screen/entry_fields.h"
#include "screen/primitives.h"

namespace talven::testing {

struct EntryLineFixture : ::testing::Test {
    EntryLineFixture() {
        BlankSidePanel(con);
        OpenPane(con, 4, StatusRow, 55, StatusRow, LightGray, Blue);
        con.SetWindow(CallFieldX1, StatusRow, CallFieldX2, StatusRow);
    }

    // Appends a known station; callers add them in call order, as the table is kept.
    void AddStation(std::string_view call) {
        int j = ++st.contest.StationCount;
        st.contest.StationTable[j] = (std::string(call) + std::string(14, ' ')).substr(0, 14);
        st.contest.SuffixTable[j] = CallSuffix(call);
    }
    // Sets the band mark of station j: it scored on that band in this tour.
    void MarkWorked(int j, int band) { st.contest.StationTable[j].Set(BandMarkOffset + band, '1'); }

    void AddQso(int band, std::string_view time, std::string_view call, std::string_view sent,
                std::string_view received, char pointMark = '1') {
        st.contest.QsoCapacity = QsoStoreSize;
        StoreQsoLine(st, MakeQsoLine("DEC.22", BandName[band], time, Fitted(call, 9), sent, received, pointMark),
                     st.contest.ContestYear, 1);
    }

    // The call field holds call, drawn over whatever the field showed, with the cursor
    // after it.
    void TypeCall(std::string_view call) {
        st.entry.CallField = call;
        st.entry.ActiveField = 1;
        st.entry.FieldCursor = static_cast<std::int8_t>(st.entry.CallField.size() + 1);
        con.SetWindow(CallFieldX1, StatusRow, CallFieldX2, StatusRow);
        con.WriteText((st.entry.CallField.str() + std::string(8, ' ')).substr(0, 8));
        con.MoveCursor(st.entry.FieldCursor, 1);
    }

    std::string Row(int y, int x1, int x2) const { return con.screen.RowText(y, x1, x2); }
    int TextAt(int x, int y) const { return con.screen.At(x, y).attr.text(); }
    int BackAt(int x, int y) const { return con.screen.At(x, y).attr.back(); }
    Attribute Current() const { return con.screen.CurrentAttribute(); }
    static Attribute BlueOnLightGray() { return Attribute{static_cast<std::uint8_t>(Blue | (LightGray << 4))}; }

    HeadlessConsole con{2026, 12, 22, 10, 5, 0};
    std::unique_ptr<ContestState> state = std::make_unique<ContestState>();
    ContestState& st = *state;
};

}  // namespace talven::testing
