// The station line.
#include "screen/station_line.h"

#include <algorithm>

#include "screen/primitives.h"
#include "station/band_plan.h"

namespace talven {
namespace {

// The keyer's part stands here, whether or not a radio's part is before it.
constexpr std::size_t KeyerColumn = 41;
// The last column stays blank: a character there would scroll the one-row window.
constexpr std::size_t LineWidth = 79;

std::string Kilohertz(long long hz) {
    const long long tenths = hz / 100;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

bool IsCw(const std::string& mode) { return mode == "CW" || mode == "CWR"; }

std::string RadioPart(const Radio& radio) {
    if (!radio.Connected()) return radio.Garbled() ? "Radio not connected, answers garbled" : "Radio not connected";
    const auto hz = radio.FrequencyHz();
    if (!hz) return "Radio connected";
    std::string part = "Radio " + Kilohertz(*hz) + " kHz";
    if (BandOfFrequencyHz(*hz) == 0) part += " out of band";
    if (!radio.Mode().empty()) part += "  " + radio.Mode() + (IsCw(radio.Mode()) ? "" : " not CW");
    return part;
}

std::string KeyerPart(const MorseKeyer& keyer) {
    std::string part = "CW " + std::to_string(keyer.SpeedWpm()) + " wpm";
    if (!keyer.Answering()) part += keyer.Garbled() ? " keyer answers garbled" : " keyer not answering";
    if (keyer.Sending()) part.append("  ").append(keyer.TextBeingSent());
    return part;
}

}  // namespace

std::string StationLineText(const StationLink& link) {
    std::string line;
    if (const Radio* radio = link.radio()) line = " " + RadioPart(*radio);
    if (const MorseKeyer* keyer = link.keyer()) {
        line.resize(std::max(line.size() + 2, KeyerColumn - 1), ' ');
        line += KeyerPart(*keyer);
    }
    if (line.size() > LineWidth) line.resize(LineWidth);
    return line;
}

bool ShowStationLine(Console& con, const StationLink& link) {
    const std::string text = StationLineText(link);
    std::string wanted = text;
    wanted.resize(ScreenModel::Width, ' ');
    if (con.screen.RowText(StationRow) == wanted) return false;
    OpenPane(con, 1, StationRow, 80, StationRow, Black, LightGray);
    con.WriteText(text);
    return true;
}

}  // namespace talven
