// The checks of the station's details for the Cabrillo header.
#include "logfile/station_details.h"

#include <algorithm>
#include <span>

namespace talven {
namespace {

using Values = std::span<const std::string_view>;

// These tables serve both the test and the text of a refusal, so a value added here is accepted
// and listed at once, in the order written.
constexpr std::string_view PowerValues[] = {"HIGH", "LOW", "QRP"};
constexpr std::string_view StationValues[] = {"FIXED",         "MOBILE",          "PORTABLE",   "ROVER",
                                              "ROVER-LIMITED", "ROVER-UNLIMITED", "EXPEDITION", "HQ",
                                              "SCHOOL",        "EXPLORER",        "DISTRIBUTED"};
constexpr std::string_view TransmitterValues[] = {"ONE", "TWO", "LIMITED", "UNLIMITED", "SWL"};
constexpr std::string_view AssistedValues[] = {"ASSISTED", "NON-ASSISTED"};

// The separator goes in front of each value but the first, which is known by the list being empty;
// this holds because no table contains an empty value.
std::string Listed(Values values) {
    std::string list;
    for (std::string_view value : values) list.append(list.empty() ? "" : ", ").append(value);
    return list;
}

// The comparison is exact, capitals included: "low" for the power gives "low" is no CATEGORY-POWER
// value; it takes one of HIGH, LOW, QRP.
std::string CheckCategory(std::string_view tag, Values values, std::string_view value) {
    if (value.empty() || std::find(values.begin(), values.end(), value) != values.end()) return "";
    return "\"" + std::string(value) + "\" is no " + std::string(tag) + " value; it takes one of " + Listed(values);
}

}  // namespace

std::string CheckPowerCategory(std::string_view value) { return CheckCategory("CATEGORY-POWER", PowerValues, value); }
std::string CheckStationCategory(std::string_view value) {
    return CheckCategory("CATEGORY-STATION", StationValues, value);
}
std::string CheckTransmitterCategory(std::string_view value) {
    return CheckCategory("CATEGORY-TRANSMITTER", TransmitterValues, value);
}
std::string CheckAssistedCategory(std::string_view value) {
    return CheckCategory("CATEGORY-ASSISTED", AssistedValues, value);
}

std::string CheckHeaderText(std::string_view value) {
    const bool control = std::any_of(value.begin(), value.end(), [](char c) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and count as below
        // 0x20; the cast keeps accented text acceptable.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
    // The reason has no subject, so that CheckAddress can put the line number in front of it.
    return control ? "holds a control character, which would break the header line" : "";
}

std::string CheckAddress(const std::vector<std::string>& lines) {
    if (lines.size() > AddressLineLimit)
        return "has " + std::to_string(lines.size()) + " lines; the address takes at most " +
               std::to_string(AddressLineLimit);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (std::string reason = CheckHeaderText(lines[i]); !reason.empty())
            return "line " + std::to_string(i + 1) + " " + reason;
    return "";
}

}  // namespace talven
