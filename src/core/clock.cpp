// The contest clock, tours and rate meter.
#include "core/clock.h"

#include <string>
#include <string_view>

#include "core/entry_fields.h"
#include "screen/primitives.h"

namespace talven {
namespace {

constexpr std::string_view MonthText[13] = {"",     "JAN.", "FEB.", "MAR.", "APR.", "MAY.", "JUN.",
                                            "JUL.", "AUG.", "SEP.", "OCT.", "NOV.", "DEC."};

constexpr char HalfBlockChar = static_cast<char>(220);
constexpr char FullBlockChar = static_cast<char>(219);
constexpr char LineChar = static_cast<char>(196);
constexpr char LeftArrowChar = static_cast<char>(27);
constexpr char RightArrowChar = static_cast<char>(26);

constexpr int RateFigureX1 = 17, RateFigureX2 = 22, RateFigureRow = 2;
constexpr int BarTopRow = 4, BarBottomRow = 12;
constexpr int AxisX1 = 2, AxisX2 = 21, AxisRow = 12;
constexpr int QsosPerFullBlock = 20;  // per hour

// " 0<-----min----->60", under the six bars.
std::string RateAxis() {
    const std::string line(5, LineChar);
    return std::string(" 0") + LeftArrowChar + line + "min" + line + RightArrowChar + "60";
}

// The clock's fields in the status line are written in the entry line's colours, whatever
// was drawn elsewhere since.
void WriteStatusField(Logger& lg, int x1, int x2, std::string_view text) {
    lg.con.SetBackColour(LightGray);
    lg.con.SetTextColour(Blue);
    lg.con.SetWindow(x1, StatusRow, x2, StatusRow);
    lg.con.WriteText(text);
}

}  // namespace

void ClockTick(Logger& lg) {
    ContestState& st = lg.st;
    const TimeOfDay now = lg.con.ReadTime();

    const bool newHour = now.hour != st.LastHour;
    if (newHour) {
        // The date is read again at every new hour, not only at hour 0, so that a midnight
        // passed while a modal screen held the clock still gives the QSOs the new date.
        UpdateDate(lg);
        StartNewTour(lg, true);
        st.LastHour = static_cast<std::int16_t>(now.hour);
        st.HourText = TwoDigits(now.hour);
        WriteStatusField(lg, 12, 14, st.HourText);
    }
    // A new hour renews the minute as well: after the clock stood still for a whole hour the
    // minutes may read the same, and the time the QSOs carry must not keep the old hour.
    if (newHour || now.minute != st.LastMinute) {
        if (now.minute >= 30 && st.LastMinute < 30) StartNewTour(lg, true);
        st.LastMinute = static_cast<std::uint16_t>(now.minute);
        st.MinuteText = TwoDigits(now.minute);
        st.TimeText = st.HourText + ":" + st.MinuteText;
        st.MinuteSlot = static_cast<std::uint8_t>(now.minute % 10 + 1);
        st.RateBlock = static_cast<std::uint8_t>(now.minute / 10 + 1);
        DrawRateGraph(lg);
        WriteStatusField(lg, 15, 17, st.MinuteText);
    }
    if (now.second != st.LastSecond) {
        st.LastSecond = static_cast<std::int16_t>(now.second);
        st.SecondText = TwoDigits(now.second);
        WriteStatusField(lg, 18, 20, st.SecondText);
    }
    ReturnToActiveField(lg);
}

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

void DrawRateGraph(Logger& lg) {
    ContestState& st = lg.st;
    Console& con = lg.con;

    // The slot of the minute just begun still holds the count of ten minutes ago, so the
    // sum covers the ten minutes before this one.
    int sum = 0;
    for (int slot = 1; slot <= MinuteSlotCount; ++slot) sum += st.MinuteCounts[slot];
    st.HourlyRate = static_cast<std::uint16_t>(6 * sum);
    st.MinuteCounts[st.MinuteSlot] = 0;

    con.SetBackColour(Blue);
    con.SetTextColour(LightGray);
    con.SetWindow(RateFigureX1, RateFigureRow, RateFigureX2, RateFigureRow);
    con.WriteNumber(st.HourlyRate, 4);

    // Each piece fills the bar's bottom row and scrolls it up: the bar grows upward from
    // row 11 with the half block on top, and row 12 stays blank for the axis.
    const int x = 3 * st.RateBlock;
    OpenPane(con, x + 1, BarTopRow, x + 2, BarBottomRow, Blue, Brown);
    con.MoveCursor(1, BarBottomRow - BarTopRow + 1);
    if (st.HourlyRate % QsosPerFullBlock >= QsosPerFullBlock / 2) con.WriteText(std::string(2, HalfBlockChar));
    for (int i = 0; i < st.HourlyRate / QsosPerFullBlock; ++i) con.WriteText(std::string(2, FullBlockChar));

    OpenPane(con, AxisX1, AxisRow, AxisX2, AxisRow, Blue, LightGray);
    con.WriteText(RateAxis());
}

void UpdateDate(Logger& lg) {
    CalendarDate date = lg.con.ReadDate();
    Text<4> year = std::to_string(date.year);
    // A clock that reports 19yy is read as 20yy.
    if (year.At(1) == '1') year = "20" + std::string(year.Sub(3, 2));
    lg.st.ContestYear = year;
    lg.st.DateText = std::string(MonthText[date.month]) + TwoDigits(date.day);
}

int MonthOfDateText(std::string_view dateText) {
    for (int month = 1; month <= 12; ++month)
        if (dateText.substr(0, 4) == MonthText[month]) return month;
    return 0;
}

}  // namespace talven
