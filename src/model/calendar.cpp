// The contest's date texts.
#include "model/calendar.h"

#include <string>

namespace talven {
namespace {

constexpr std::string_view MonthText[13] = {"",     "JAN.", "FEB.", "MAR.", "APR.", "MAY.", "JUN.",
                                            "JUL.", "AUG.", "SEP.", "OCT.", "NOV.", "DEC."};

// The four-digit year of the day; a clock that reports 19yy is read as 20yy.
std::string ContestYearOf(const CalendarDay& today) {
    Text<4> year = std::to_string(today.year);
    if (year.At(1) == '1') year = "20" + std::string(year.Sub(3, 2));
    return year.str();
}

std::string DateTextOf(const CalendarDay& today) { return std::string(MonthText[today.month]) + TwoDigits(today.day); }

}  // namespace

void SetContestDate(ContestState& st, const CalendarDay& today) {
    st.contest.ContestYear = ContestYearOf(today);
    st.contest.DateText = DateTextOf(today);
}

std::string LogDateText(const CalendarDay& today) { return DateTextOf(today) + "." + ContestYearOf(today); }

int MonthOfDateText(std::string_view dateText) {
    for (int month = 1; month <= 12; ++month)
        if (dateText.substr(0, 4) == MonthText[month]) return month;
    return 0;
}

}  // namespace talven
