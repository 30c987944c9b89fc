// The contest clock, tours and rate meter.
#include "core/clock.h"

#include <string>

#include "core/entry_fields.h"
#include "screen/primitives.h"

namespace talven {
namespace {

constexpr std::string_view MonthText[13] = {"",     "JAN.", "FEB.", "MAR.", "APR.", "MAY.", "JUN.",
                                            "JUL.", "AUG.", "SEP.", "OCT.", "NOV.", "DEC."};

}  // namespace

void ClockTick(Logger&) {}

void StartNewTour(Logger& lg, bool showBanner) {
    ContestState& st = lg.st;
    for (int i = 1; i <= st.StationCount; ++i)
        for (int band = 1; band <= BandCount; ++band) st.StationTable[i].Set(BandMarkOffset + band, ' ');
    if (showBanner) {
        st.NewTourShown = 1;
        OpenPane(lg.con, 46, StatusRow, 55, StatusRow, Red, White);
        lg.con.WriteText(" NEW TOUR");
        lg.con.SetBackColour(LightGray);
        lg.con.SetTextColour(Blue);
        ReturnToActiveField(lg);
    }
    if (st.TourStats[st.TourIndex].points > 0 && st.TourIndex < TourCount) ++st.TourIndex;
}

void DrawRateGraph(Logger&) {}

void UpdateDate(Logger& lg) {
    CalendarDate date = lg.con.ReadDate();
    std::string year = std::to_string(date.year).substr(0, 4);
    // A clock that reports 19yy is read as 20yy.
    if (year.front() == '1') year = "20" + year.substr(2, 2);
    lg.st.ContestYear = year;
    lg.st.DateText = std::string(MonthText[date.month]) + TwoDigits(date.day);
}

}  // namespace talven
