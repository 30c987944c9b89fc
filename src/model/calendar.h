// The contest's date texts: "DEC.22" and the four-digit year the log lines carry.
#pragma once

#include <string>
#include <string_view>

#include "model/state.h"

namespace talven {

// A calendar day of the clock.
struct CalendarDay {
    int year = 2001;
    int month = 1;  // 1..12
    int day = 1;
};

// A time of day of the clock, UT.
struct ClockTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// ContestYear and DateText of the day; a clock that reports 19yy is read as 20yy.
void SetContestDate(ContestState& st, const CalendarDay& today);
// The day as a log line dates its QSO, MMM.DD.YYYY.
std::string LogDateText(const CalendarDay& today);
// The month 1..12 whose abbreviation ("JAN." to "DEC.") opens a date text; 0 for any other.
int MonthOfDateText(std::string_view dateText);

}  // namespace talven
