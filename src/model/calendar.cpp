// The contest's date texts.
#include "model/calendar.h"

#include <string>

namespace talven {
namespace {

constexpr std::string_view MonthText[13] = {"",     "JAN.", "FEB.", "MAR.", "APR.", "MAY.", "JUN.",
                                            "JUL.", "AUG.", "SEP.", "OCT.", "NOV.", "DEC."};

}  // namespace

void SetContestDate(ContestState& st, const CalendarDay& today) {
    Text<4> year = std::to_string(today.year);
    if (year.At(1) == '1') year = "20" + std::string(year.Sub(3, 2));
    st.ContestYear = year;
    st.DateText = std::string(MonthText[today.month]) + TwoDigits(today.day);
}

int MonthOfDateText(std::string_view dateText) {
    for (int month = 1; month <= 12; ++month)
        if (dateText.substr(0, 4) == MonthText[month]) return month;
    return 0;
}

}  // namespace talven
