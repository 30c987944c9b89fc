// The station line.
#include "screen/station_line.h"

#include <algorithm>

#include "screen/primitives.h"
#include "station/band_plan.h"

namespace talven {
namespace {

// The keyer's part stands here, whether or not a radio's part is before it.
constexpr std::size_t KeyerColumn = 41;
constexpr std::string_view Ellipsis = "...";
// Of the text gone out, up to this share of the width stays in sight.
constexpr std::size_t SentInSightDivisor = 3;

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

// The speed and how the operator keys: the mode Enter sends for, CQ repeated with the
// seconds to the next one, typed CW.
std::string KeyerState(const MorseKeyer& keyer, const Operating& op, Moment now) {
    std::string part = "CW " + std::to_string(keyer.SpeedWpm()) + " wpm";
    if (!keyer.Answering()) part += " " + keyer.Trouble();
    else if (const std::string name = keyer.Name(); !name.empty()) part += " " + name;
    if (op.enterSends) part += op.mode == OperatingMode::Run ? " Run" : " S&P";
    if (op.autoCq.Running()) {
        part += " auto CQ";
        if (const int seconds = op.autoCq.SecondsToNextCq(now); seconds >= 0)
            part += " " + std::to_string(seconds) + "s";
    }
    if (op.typed.On()) part += " typed CW";
    return part;
}

}  // namespace

SendingShown FitSending(std::string_view text, std::size_t sent, std::size_t width) {
    sent = std::min(sent, text.size());
    if (text.size() <= width) return {std::string(text), sent};
    if (width <= Ellipsis.size()) return {std::string(Ellipsis.substr(0, width)), 0};
    const std::size_t inSight = width / SentInSightDivisor;
    std::size_t start = sent > inSight ? sent - inSight : 0;
    // Too narrow for dots at both ends, the beginning stands.
    if (start == 0 || width <= 2 * Ellipsis.size()) {
        const std::size_t room = width - Ellipsis.size();
        return {std::string(text.substr(0, room)).append(Ellipsis), std::min(sent, room)};
    }
    // The end of the text fills the line rather than blanks after it.
    start = std::min(start, text.size() - (width - Ellipsis.size()));
    std::size_t room = width - Ellipsis.size();
    std::string shown(Ellipsis);
    if (text.size() - start > room) {
        room -= Ellipsis.size();
        shown.append(text.substr(start, room)).append(Ellipsis);
    } else {
        shown.append(text.substr(start));
    }
    // The leading dots stand for text gone out.
    return {shown, Ellipsis.size() + std::min(sent - start, room)};
}

StationLine StationLineOf(const StationLink& link, Moment now, std::string_view lead) {
    StationLine line;
    const Operating& op = link.operating();
    if (!op.notice.empty()) line.text = " " + op.notice;
    else if (!lead.empty()) line.text = " " + std::string(lead);
    else if (const Radio* radio = link.radio()) line.text = " " + RadioPart(*radio);
    if (const MorseKeyer* keyer = link.keyer()) {
        line.text.resize(std::max(line.text.size() + 2, KeyerColumn - 1), ' ');
        line.text += KeyerState(*keyer, op, now);
        const bool typing = op.typed.On();
        const std::string_view sending = typing ? op.typed.Line() : keyer->TextBeingSent();
        if (!sending.empty() && line.text.size() + 2 < StationLineWidth) {
            line.text += "  ";
            const std::size_t width = StationLineWidth - line.text.size();
            // Typed CW shows its newest characters, a message its beginning and what the
            // keyer reports gone out.
            SendingShown shown;
            if (typing && sending.size() > width) {
                shown.text = std::string(Ellipsis).append(sending.substr(sending.size() - (width - Ellipsis.size())));
            } else {
                shown = FitSending(sending, typing ? 0 : keyer->SentCount(), width);
            }
            line.sentFrom = static_cast<int>(line.text.size()) + 1;
            line.sentTo = line.sentFrom + static_cast<int>(shown.sentShown) - 1;
            line.text += shown.text;
        }
    }
    if (line.text.size() > StationLineWidth) line.text.resize(StationLineWidth);
    return line;
}

std::string StationLineText(const StationLink& link, Moment now) { return StationLineOf(link, now).text; }

bool ShowStationLine(Console& con, const StationLink& link, Moment now, std::string_view lead) {
    const StationLine line = StationLineOf(link, now, lead);
    std::string wanted = line.text;
    wanted.resize(ScreenModel::Width, ' ');
    bool same = con.screen.RowText(StationRow) == wanted;
    for (int x = 1; same && x <= static_cast<int>(line.text.size()); ++x) {
        const int colour = x >= line.sentFrom && x <= line.sentTo ? DarkGray : LightGray;
        same = con.screen.At(x, StationRow).attr.text() == colour;
    }
    if (same) return false;
    const auto from = std::min(static_cast<std::size_t>(line.sentFrom - 1), line.text.size());
    const auto count = static_cast<std::size_t>(std::max(line.sentTo - line.sentFrom + 1, 0));
    OpenPane(con, 1, StationRow, 80, StationRow, Black, LightGray);
    con.WriteText(line.text.substr(0, from));
    con.SetTextColour(DarkGray);
    con.WriteText(line.text.substr(from, count));
    con.SetTextColour(LightGray);
    con.WriteText(line.text.substr(std::min(from + count, line.text.size())));
    return true;
}

}  // namespace talven
