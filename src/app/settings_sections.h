// The station's settings: the sections talven knows, where its settings file lives, and the
// radio, keyer, Cabrillo details and call check taken from it.
#pragma once

#include <span>
#include <string>

#include "logfile/settings.h"
#include "logfile/station_details.h"
#include "practice/pileup.h"
#include "station/station_settings.h"

namespace talven {

// What the settings file sets: the radio, the keyer, its speed, cut numbers and messages,
// the Cabrillo header's details, the practice's pile-up, and the call check's file.
struct StationSetup {
    StationSettings station;
    StationDetails details;
    PracticeSettings practice;
    bool practiceSeedGiven = false;  // else each practice takes a new seed
    std::string superCheckFile;      // [callcheck] scp: empty for none
};

// Every section of the settings file, each with its keys, their checks and how each is
// applied to a StationSetup.
std::span<const SettingSection<StationSetup>> SettingSections();

// $XDG_CONFIG_HOME/talven/talven.conf, or ~/.config/talven/talven.conf when it is unset;
// empty when neither variable gives a place.
std::string DefaultSettingsPath();

// The listing of every section and key, with the defaults, for --help.
std::string SettingsListing();

// The station as the settings give it; every value has passed its check. Nothing given:
// neither radio nor keyer, the default speed and messages, an empty Cabrillo header.
StationSetup StationSetupFrom(const Settings& settings);
// The radio at address; the reason address is none, or an empty text.
std::string SetRigAddress(StationSettings& station, std::string_view address);
// The keyer: cwdaemon at address, or the radio's own keyer for "rig"; the reason address
// is neither, or an empty text.
std::string SetKeyerAddress(StationSettings& station, std::string_view address);
// Why a seed or a length of practice cannot be taken; empty when it can.
std::string CheckPracticeSeed(std::string_view value);
std::string CheckPracticeMinutes(std::string_view value);
// The station's other programs, at each address of a list split by blanks or commas;
// the reason one of them is no address, or an empty text.
std::string SetBroadcastAddresses(StationSettings& station, std::string_view addresses);
// The lines of an address value: up to four, split at "|", each without its outer blanks.
std::vector<std::string> AddressLines(std::string_view value);

}  // namespace talven
