// The station's settings: the sections talven knows, and where its settings file lives.
#pragma once

#include <span>
#include <string>

#include "logfile/settings.h"

namespace talven {

// Every section of the settings file, each with its keys and their checks.
std::span<const SettingSection> StationSettingSections();

// $XDG_CONFIG_HOME/talven/talven.conf, or ~/.config/talven/talven.conf when it is unset;
// empty when neither variable gives a place.
std::string DefaultSettingsPath();

// The listing of every section and key, for --help.
std::string SettingsListing();

}  // namespace talven
