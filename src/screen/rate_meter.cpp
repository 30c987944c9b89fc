// The rate meter.
#include "screen/rate_meter.h"

#include <string>

#include "screen/primitives.h"

namespace talven {
namespace {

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

}  // namespace

void DrawRateMeter(Console& con, const ContestState& st) {
    con.SetBackColour(Blue);
    con.SetTextColour(LightGray);
    con.SetWindow(RateFigureX1, RateFigureRow, RateFigureX2, RateFigureRow);
    con.WriteNumber(st.contest.HourlyRate, 4);

    // Each piece fills the bar's bottom row and scrolls it up: the bar grows upward from
    // row 11 with the half block on top, and row 12 stays blank for the axis.
    const int x = 3 * st.contest.RateBlock;
    OpenPane(con, x + 1, BarTopRow, x + 2, BarBottomRow, Blue, Brown);
    con.MoveCursor(1, BarBottomRow - BarTopRow + 1);
    if (st.contest.HourlyRate % QsosPerFullBlock >= QsosPerFullBlock / 2) con.WriteText(std::string(2, HalfBlockChar));
    for (int i = 0; i < st.contest.HourlyRate / QsosPerFullBlock; ++i) con.WriteText(std::string(2, FullBlockChar));

    OpenPane(con, AxisX1, AxisRow, AxisX2, AxisRow, Blue, LightGray);
    con.WriteText(RateAxis());
}

}  // namespace talven
