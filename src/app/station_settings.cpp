// The sections of the station's settings file and its place.
#include "app/station_settings.h"

#include <array>
#include <cstdlib>

namespace talven {
namespace {

// Each section that talven reads is declared here once, with its keys and their checks.
constexpr std::array<SettingSection, 0> Sections{};

}  // namespace

std::span<const SettingSection> StationSettingSections() { return Sections; }

std::string DefaultSettingsPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is to be ignored, as if unset.
    if (config != nullptr && config[0] == '/') return std::string(config) + "/talven/talven.conf";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/talven/talven.conf";
    return "";
}

std::string SettingsListing() {
    if (Sections.empty()) return "  This version reads no keys: the file may hold only comments.\n";
    std::string text;
    for (const SettingSection& section : Sections) {
        text.append("  [").append(section.name).append("]\n");
        for (const SettingKey& key : section.keys)
            text.append("    ").append(key.name).append(" = ").append(key.meaning).append("\n");
    }
    return text;
}

}  // namespace talven
