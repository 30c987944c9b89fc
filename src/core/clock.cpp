// The contest clock, tours and rate meter.
#include "core/clock.h"

#include <string>
#include <string_view>

#include "model/calendar.h"
#include "model/tours.h"
#include "screen/entry_fields.h"
#include "screen/rate_meter.h"
#include "screen/tour_banner.h"

namespace talven {
namespace {

// The clock's fields in the status line are written in the entry line's colours, whatever
// was drawn elsewhere since.
void WriteStatusField(Console& con, int x1, int x2, std::string_view text) {
    con.SetBackColour(LightGray);
    con.SetTextColour(Blue);
    con.SetWindow(x1, StatusRow, x2, StatusRow);
    con.WriteText(text);
}

}  // namespace

void ClockTick(Console& con, ContestState& st) {
    const TimeOfDay now = con.ReadTime();

    const bool newHour =
        TourBoundaryBetween(st.contest.LastHour, st.contest.LastMinute, now.hour, now.minute) == TourBoundary::NewHour;
    if (newHour) {
        // The date is read again at every new hour, not only at hour 0, so that a midnight
        // passed while a modal screen held the clock still gives the QSOs the new date.
        UpdateDate(con, st);
        StartNewTour(con, st, true);
        st.contest.LastHour = static_cast<std::int16_t>(now.hour);
        st.contest.HourText = TwoDigits(now.hour);
        WriteStatusField(con, 12, 14, st.contest.HourText);
    }
    // A new hour renews the minute as well: after the clock stood still for a whole hour the
    // minutes may read the same, and the time the QSOs carry must not keep the old hour.
    if (newHour || now.minute != st.contest.LastMinute) {
        // Asked again with the new hour taken over: a clock not ticked for more than an hour
        // also passes minute 30, and starts a second tour on the same tick.
        if (TourBoundaryBetween(st.contest.LastHour, st.contest.LastMinute, now.hour, now.minute) ==
            TourBoundary::HalfHour)
            StartNewTour(con, st, true);
        st.contest.LastMinute = static_cast<std::uint16_t>(now.minute);
        st.contest.MinuteText = TwoDigits(now.minute);
        st.contest.TimeText = st.contest.HourText + ":" + st.contest.MinuteText;
        st.contest.MinuteSlot = static_cast<std::uint8_t>(now.minute % 10 + 1);
        st.contest.RateBlock = static_cast<std::uint8_t>(now.minute / 10 + 1);
        DrawRateGraph(con, st);
        WriteStatusField(con, 15, 17, st.contest.MinuteText);
    }
    if (now.second != st.contest.LastSecond) {
        st.contest.LastSecond = static_cast<std::int16_t>(now.second);
        st.contest.SecondText = TwoDigits(now.second);
        WriteStatusField(con, 18, 20, st.contest.SecondText);
    }
    ReturnToActiveField(con, st);
}

void StartNewTour(Console& con, ContestState& st, bool showBanner) {
    StartNewTour(st);
    if (showBanner) {
        st.entry.NewTourShown = 1;
        ShowTourBanner(con, st);
    }
}

void DrawRateGraph(Console& con, ContestState& st) {
    // The slot of the minute just begun still holds the count of ten minutes ago, so the
    // sum covers the ten minutes before this one.
    int sum = 0;
    for (int slot = 1; slot <= MinuteSlotCount; ++slot) sum += st.contest.MinuteCounts[slot];
    st.contest.HourlyRate = static_cast<std::uint16_t>(6 * sum);
    st.contest.MinuteCounts[st.contest.MinuteSlot] = 0;

    DrawRateMeter(con, st);
}

void UpdateDate(Console& con, ContestState& st) {
    const CalendarDate date = con.ReadDate();
    SetContestDate(st, CalendarDay{date.year, date.month, date.day});
}

void ReadClockTexts(Console& con, ContestState& st) {
    const TimeOfDay now = con.ReadTime();
    st.contest.HourText = TwoDigits(now.hour);
    st.contest.MinuteText = TwoDigits(now.minute);
}

}  // namespace talven
