// The sections of the station's settings file, its place, and what is taken from it.
#include "app/settings_sections.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <vector>

#include "station/messages.h"
#include "sys/net_address.h"

namespace talven {
namespace {

constexpr std::string_view RadioKeyer = "rig";

std::string CheckNetAddress(std::string_view value) {
    const NetAddressResult address = ParseNetAddress(value);
    return address.ok ? "" : address.reason;
}

// The words of an address list: split by blanks or commas.
std::vector<std::string_view> ListedAddresses(std::string_view value) {
    std::vector<std::string_view> words;
    while (!value.empty()) {
        const std::size_t start = value.find_first_not_of(" ,");
        if (start == std::string_view::npos) break;
        value.remove_prefix(start);
        const std::size_t end = std::min(value.find_first_of(" ,"), value.size());
        words.push_back(value.substr(0, end));
        value.remove_prefix(end);
    }
    return words;
}

std::string CheckBroadcastAddresses(std::string_view value) {
    StationSettings scratch;
    return SetBroadcastAddresses(scratch, value);
}

std::string CheckKeyerAddress(std::string_view value) { return value == RadioKeyer ? "" : CheckNetAddress(value); }

// A whole number of digits, nothing else.
bool ReadNumber(std::string_view value, int& number) {
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    return error == std::errc() && end == value.data() + value.size();
}

std::string CheckSpeed(std::string_view value) {
    int wpm = 0;
    if (!ReadNumber(value, wpm)) return "the speed is a number of words a minute";
    return SpeedProblem(wpm);
}

std::string CheckCut(std::string_view value) { return ParseCutNumbers(value).reason; }

std::string CheckAddressLines(std::string_view value) { return CheckAddress(AddressLines(value)); }

constexpr std::array<SettingKey, 1> RigKeys{{
    {"address", "HOST:PORT of rigctld, which the band follows", CheckNetAddress},
}};

constexpr std::array<SettingKey, 3> KeyerKeys{{
    {"address", "HOST:PORT of cwdaemon, or \"rig\" for the radio's own keyer", CheckKeyerAddress},
    {"wpm", "the speed to start with, 10 to 50 words a minute (28)", CheckSpeed},
    {"cut", "cut numbers sent in {SENT}, such as \"0T 9N\"", CheckCut},
}};

constexpr std::array<SettingKey, 1> BroadcastKeys{{
    {"address",
     "HOST:PORT of the station's other programs, told of each QSO and of the radio, such as 127.0.0.1:12060; "
     "several split by blanks or commas; none by default",
     CheckBroadcastAddresses},
}};

constexpr std::array<SettingKey, 8> MessageKeys{{
    {"f1", "the message of F1 (\"CQ TEST {MYCALL} {MYCALL} TEST\")", MessageProblem},
    {"f2", "the message of F2 (\"{SENT}\")", MessageProblem},
    {"f3", "the message of F3 (\"TU {MYCALL}\")", MessageProblem},
    {"f4", "the message of F4 (\"{MYCALL}\")", MessageProblem},
    {"f5", "the message of F5 (\"{CALL}\")", MessageProblem},
    {"f6", "the message of F6 (\"QSO B4\")", MessageProblem},
    {"f7", "the message of F7 (\"?\")", MessageProblem},
    {"f8", "the message of F8 (\"AGN\")", MessageProblem},
}};

constexpr std::array<SettingKey, 11> CabrilloKeys{{
    {"name", "NAME: the operator's name", CheckHeaderText},
    {"address", "ADDRESS: up to four lines, split by \"|\"", CheckAddressLines},
    {"email", "EMAIL:", CheckHeaderText},
    {"operators", "OPERATORS: the calls of the operators", CheckHeaderText},
    {"club", "CLUB:", CheckHeaderText},
    {"location", "LOCATION:", CheckHeaderText},
    {"soapbox", "SOAPBOX:", CheckHeaderText},
    {"power", "CATEGORY-POWER: HIGH, LOW or QRP", CheckPowerCategory},
    {"station", "CATEGORY-STATION: FIXED, PORTABLE, ...", CheckStationCategory},
    {"transmitter", "CATEGORY-TRANSMITTER: ONE, TWO, ...", CheckTransmitterCategory},
    {"assisted", "CATEGORY-ASSISTED: ASSISTED or NON-ASSISTED", CheckAssistedCategory},
}};

// Each section that talven reads is declared here once, with its keys and their checks.
constexpr std::array<SettingSection, 5> Sections{{
    {"rig", RigKeys},
    {"keyer", KeyerKeys},
    {"broadcast", BroadcastKeys},
    {"messages", MessageKeys},
    {"cabrillo", CabrilloKeys},
}};

std::string ValueOr(const Settings& settings, std::string_view section, std::string_view key) {
    const std::optional<std::string_view> value = settings.Value(section, key);
    return value ? std::string(*value) : std::string();
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

std::span<const SettingSection> SettingSections() { return Sections; }

std::string DefaultSettingsPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is to be ignored, as if unset.
    if (config != nullptr && config[0] == '/') return std::string(config) + "/talven/talven.conf";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/talven/talven.conf";
    return "";
}

std::string SettingsListing() {
    std::string text;
    for (const SettingSection& section : Sections) {
        text.append("  [").append(section.name).append("]\n");
        for (const SettingKey& key : section.keys)
            text.append("    ").append(key.name).append(" = ").append(key.meaning).append("\n");
    }
    return text;
}

StationSettings StationSettingsFrom(const Settings& settings) {
    StationSettings station;
    if (const auto rig = settings.Value("rig", "address")) SetRigAddress(station, *rig);
    if (const auto keyer = settings.Value("keyer", "address")) SetKeyerAddress(station, *keyer);
    if (const auto wpm = settings.Value("keyer", "wpm")) ReadNumber(*wpm, station.wpm);
    if (const auto cut = settings.Value("keyer", "cut")) station.cuts = ParseCutNumbers(*cut).cuts;
    if (const auto broadcast = settings.Value("broadcast", "address")) SetBroadcastAddresses(station, *broadcast);
    for (std::size_t key = 0; key < MessageKeys.size(); ++key)
        if (const auto message = settings.Value("messages", MessageKeys[key].name)) station.messages[key] = *message;
    return station;
}

std::string SetRigAddress(StationSettings& station, std::string_view address) {
    NetAddressResult rig = ParseNetAddress(address);
    station.rig = std::move(rig.address);
    return rig.reason;
}

std::string SetKeyerAddress(StationSettings& station, std::string_view address) {
    station.keyer.reset();
    station.keyerOnRig = address == RadioKeyer;
    if (station.keyerOnRig) return "";
    NetAddressResult keyer = ParseNetAddress(address);
    station.keyer = std::move(keyer.address);
    return keyer.reason;
}

std::string SetBroadcastAddresses(StationSettings& station, std::string_view addresses) {
    station.broadcast.clear();
    const std::vector<std::string_view> words = ListedAddresses(addresses);
    if (words.empty()) return "no address is given";
    for (std::string_view word : words) {
        NetAddressResult address = ParseNetAddress(word);
        if (!address.ok) {
            station.broadcast.clear();
            return std::string(word) + ": " + address.reason;
        }
        station.broadcast.push_back(std::move(address.address));
    }
    return "";
}

StationDetails StationDetailsFrom(const Settings& settings) {
    StationDetails details;
    details.name = ValueOr(settings, "cabrillo", "name");
    if (const auto address = settings.Value("cabrillo", "address")) details.address = AddressLines(*address);
    details.email = ValueOr(settings, "cabrillo", "email");
    details.operators = ValueOr(settings, "cabrillo", "operators");
    details.club = ValueOr(settings, "cabrillo", "club");
    details.location = ValueOr(settings, "cabrillo", "location");
    details.soapbox = ValueOr(settings, "cabrillo", "soapbox");
    details.power = ValueOr(settings, "cabrillo", "power");
    details.station = ValueOr(settings, "cabrillo", "station");
    details.transmitter = ValueOr(settings, "cabrillo", "transmitter");
    details.assisted = ValueOr(settings, "cabrillo", "assisted");
    return details;
}

std::vector<std::string> AddressLines(std::string_view value) {
    std::vector<std::string> lines;
    for (;;) {
        const std::size_t bar = value.find('|');
        lines.emplace_back(Trimmed(value.substr(0, bar)));
        if (bar == std::string_view::npos) break;
        value.remove_prefix(bar + 1);
    }
    return lines;
}

}  // namespace talven
