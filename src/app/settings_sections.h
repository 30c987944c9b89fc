// The station's settings: the sections talven knows, where its settings file lives, and the
// radio, keyer and Cabrillo details taken from it.
#pragma once

#include <span>
#include <string>

#include "logfile/settings.h"
#include "logfile/station_details.h"
#include "station/station_settings.h"

namespace talven {

// Every section of the settings file, each with its keys and their checks.
std::span<const SettingSection> SettingSections();

// $XDG_CONFIG_HOME/talven/talven.conf, or ~/.config/talven/talven.conf when it is unset;
// empty when neither variable gives a place.
std::string DefaultSettingsPath();

// The listing of every section and key, for --help.
std::string SettingsListing();

// The radio, the keyer, their speed, cut numbers and messages of [rig], [keyer] and
// [messages]; every value has passed its check. Nothing given: neither radio nor keyer.
StationSettings StationSettingsFrom(const Settings& settings);
// The radio at address; the reason address is none, or an empty text.
std::string SetRigAddress(StationSettings& station, std::string_view address);
// The keyer: cwdaemon at address, or the radio's own keyer for "rig"; the reason address
// is neither, or an empty text.
std::string SetKeyerAddress(StationSettings& station, std::string_view address);
// The station's other programs, at each address of a list split by blanks or commas;
// the reason one of them is no address, or an empty text.
std::string SetBroadcastAddresses(StationSettings& station, std::string_view addresses);
// The Cabrillo header's details of [cabrillo].
StationDetails StationDetailsFrom(const Settings& settings);
// The lines of an address value: up to four, split at "|", each without its outer blanks.
std::vector<std::string> AddressLines(std::string_view value);

}  // namespace talven
