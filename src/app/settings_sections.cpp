// The sections of the station's settings file, its place, and what is taken from it.
#include "app/settings_sections.h"

#include <array>
#include <charconv>
#include <cstdlib>

#include "station/messages.h"
#include "sys/net_address.h"

namespace talven {
namespace {

constexpr std::string_view RadioKeyer = "rig";

std::string CheckNetAddress(std::string_view value) {
    const NetAddressResult address = ParseNetAddress(value);
    return address.ok ? "" : address.reason;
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

std::string CheckYesNo(std::string_view value) {
    return value == "yes" || value == "no" ? "" : "the value is yes or no";
}

// Seconds with up to three decimals, as milliseconds.
bool ReadSeconds(std::string_view value, int& ms) {
    const std::size_t point = value.find('.');
    int seconds = 0;
    if (!ReadNumber(value.substr(0, point), seconds) || seconds > 1000) return false;
    int thousandths = 0;
    if (point != std::string_view::npos) {
        const std::string_view fraction = value.substr(point + 1);
        if (fraction.empty() || fraction.size() > 3 || fraction.find_first_not_of("0123456789") != fraction.npos)
            return false;
        ReadNumber(fraction, thousandths);
        for (std::size_t digits = fraction.size(); digits < 3; ++digits) thousandths *= 10;
    }
    ms = seconds * 1000 + thousandths;
    return true;
}

std::string CheckCqPause(std::string_view value) {
    int ms = 0;
    if (!ReadSeconds(value, ms)) return "the pause is a number of seconds, such as 2.5";
    return CqPauseProblem(ms);
}

std::string CheckAddressLines(std::string_view value) { return CheckAddress(AddressLines(value)); }

// A whole number within low..high.
std::string CheckWithin(std::string_view value, int low, int high, std::string_view what) {
    int number = 0;
    if (!ReadNumber(value, number) || number < low || number > high)
        return std::string(what) + " is a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    return "";
}

std::string CheckActivity(std::string_view value) {
    return CheckWithin(value, PracticeSettings::kMinActivity, PracticeSettings::kMaxActivity, "the activity");
}

std::string CheckDifficulty(std::string_view value) {
    return CheckWithin(value, PracticeSettings::kMinDifficulty, PracticeSettings::kMaxDifficulty, "the difficulty");
}

constexpr int MaxPracticeMinutes = 24 * 60;

constexpr std::array<SettingKey, 1> RigKeys{{
    {"address", "HOST:PORT of rigctld, which the band follows", CheckNetAddress},
}};

constexpr std::array<SettingKey, 5> KeyerKeys{{
    {"address", "HOST:PORT of cwdaemon, or \"rig\" for the radio's own keyer", CheckKeyerAddress},
    {"wpm", "the speed to start with, 10 to 50 words a minute (28)", CheckSpeed},
    {"cut", "cut numbers sent in {SENT}, such as \"0T 9N\"", CheckCut},
    {"esm", "yes: Enter sends the message of each step of a QSO first (no)", CheckYesNo},
    {"cq_pause", "seconds between repeated CQs, from the end of one, 0.5 to 30 (2.0)", CheckCqPause},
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

constexpr std::array<SettingKey, 3> PracticeKeys{{
    {"activity", "how many callers a CQ draws in practice, 1 to 5 (3)", CheckActivity},
    {"difficulty", "0: nothing lost and no miscopies, to 3: a crowded, fading band (1)", CheckDifficulty},
    {"seed", "the seed of the practice's pile-up, a whole number (new each time)", CheckPracticeSeed},
}};

// Each section that talven reads is declared here once, with its keys and their checks.
constexpr std::array<SettingSection, 5> Sections{{
    {"rig", RigKeys},
    {"keyer", KeyerKeys},
    {"messages", MessageKeys},
    {"cabrillo", CabrilloKeys},
    {"practice", PracticeKeys},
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
    if (const auto esm = settings.Value("keyer", "esm")) station.enterSends = *esm == "yes";
    if (const auto pause = settings.Value("keyer", "cq_pause")) ReadSeconds(*pause, station.cqPauseMs);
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

std::string CheckPracticeSeed(std::string_view value) {
    std::uint64_t seed = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
    return error == std::errc() && end == value.data() + value.size() && !value.empty() ? ""
                                                                                        : "the seed is a whole number";
}

std::string CheckPracticeMinutes(std::string_view value) {
    return CheckWithin(value, 1, MaxPracticeMinutes, "the length of a practice");
}

PracticeSettings PracticeSettingsFrom(const Settings& settings) {
    PracticeSettings practice;
    if (const auto activity = settings.Value("practice", "activity")) ReadNumber(*activity, practice.activity);
    if (const auto difficulty = settings.Value("practice", "difficulty")) ReadNumber(*difficulty, practice.difficulty);
    if (const auto seed = settings.Value("practice", "seed"))
        std::from_chars(seed->data(), seed->data() + seed->size(), practice.seed);
    return practice;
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
