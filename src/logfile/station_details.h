// The station's details that a Cabrillo header carries and the log cannot know, and the
// checks of their values against those the Cabrillo 3.0 format allows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talven {

// Every value empty by default: its tag is then written without a value, for the
// operator to fill in.
struct StationDetails {
    std::string name;
    std::vector<std::string> address;  // one tag line each, at most AddressLineLimit
    std::string email;
    std::string operators;
    std::string club;
    std::string location;
    std::string soapbox;
    std::string power;        // CATEGORY-POWER
    std::string station;      // CATEGORY-STATION
    std::string transmitter;  // CATEGORY-TRANSMITTER
    std::string assisted;     // CATEGORY-ASSISTED
};

constexpr std::size_t AddressLineLimit = 4;

// Each check returns an empty text for a value the file may carry (an empty value always
// may), otherwise the reason it may not, to be reported with where the value came from.
// Category values are taken in the capitals the format spells them with.
std::string CheckPowerCategory(std::string_view value);
std::string CheckStationCategory(std::string_view value);
std::string CheckTransmitterCategory(std::string_view value);
std::string CheckAssistedCategory(std::string_view value);
// A free text (name, address line, email, ...): one header line, so no control byte.
std::string CheckHeaderText(std::string_view value);
std::string CheckAddress(const std::vector<std::string>& lines);

}  // namespace talven
