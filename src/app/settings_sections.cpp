// The sections of the station's settings file, its place, and what is taken from it.
#include "app/settings_sections.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "station/messages.h"
#include "station/morse_keyer.h"
#include "sys/net_address.h"

namespace talven {
namespace {

// Declares the settings file's sections and keys in constant tables, each key with its meaning, a
// check, an apply function and, for some, a default to show. A check gives an empty text for a
// good value and otherwise the reason against it; most apply functions ignore a failed read, so
// they count on the check having passed. StationSetupFrom runs settings through the tables into a
// StationSetup, and SettingsListing prints the same tables as help. The address setters both store
// and judge, so they also serve callers outside the tables.
constexpr std::string_view RadioKeyer = "rig";

std::string CheckNetAddress(std::string_view value) {
    const NetAddressResult address = ParseNetAddress(value);
    return address.ok ? "" : address.reason;
}

// The words of an address list: split by blanks or commas.
std::vector<std::string_view> ListedAddresses(std::string_view value) {
    // The words are views into the caller's text, which must outlive them. Runs of separators give
    // no empty words: "a:1, b:2" yields "a:1" and "b:2".
    std::vector<std::string_view> words;
    while (!value.empty()) {
        const std::size_t start = value.find_first_not_of(" ,");
        if (start == std::string_view::npos) break;
        value.remove_prefix(start);
        // The last word has no separator after it; find_first_of then gives npos, which min brings
        // down to the length left.
        const std::size_t end = std::min(value.find_first_of(" ,"), value.size());
        words.push_back(value.substr(0, end));
        value.remove_prefix(end);
    }
    return words;
}

std::string CheckBroadcastAddresses(std::string_view value) {
    // The setter does the checking, on a station that is thrown away, so the count limit and the
    // address rules stand in one place.
    StationSettings scratch;
    return SetBroadcastAddresses(scratch, value);
}

constexpr std::string_view SerialPrefix = "serial:";
constexpr std::string_view KnobSpeed = "pot";

// A path, as written or after "serial:", names a WinKeyer's serial device.
bool NamesSerialDevice(std::string_view value) { return value.starts_with(SerialPrefix) || value.starts_with('/'); }

// Judges the form alone; the device is not opened. The prefix is optional, but a slash and at
// least one more character must follow it, so "serial:" and "/" are both refused.
std::string SerialDeviceProblem(std::string_view value) {
    if (value.starts_with(SerialPrefix)) value.remove_prefix(SerialPrefix.size());
    return value.starts_with('/') && value.size() > 1 ? "" : "a serial device is a path, such as /dev/ttyUSB0";
}

std::string CheckKeyerAddress(std::string_view value) {
    // The word for the radio's keyer is compared first, since it would otherwise be parsed as a
    // network address.
    if (value == RadioKeyer) return "";
    return NamesSerialDevice(value) ? SerialDeviceProblem(value) : CheckNetAddress(value);
}

// A whole number of digits, nothing else.
bool ReadNumber(std::string_view value, int& number) {
    // from_chars skips no blanks and takes no plus sign. Without digits, or on overflow, number
    // keeps its old value; "12x" stores 12 and still returns false, so look at the result before
    // using the number.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    return error == std::errc() && end == value.data() + value.size();
}

std::string CheckSpeed(std::string_view value) {
    // The knob's word passes before any number is read; ApplySpeed makes the same comparison.
    if (value == KnobSpeed) return "";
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
    // The limit of 1000 seconds also keeps the sum below small enough for an int: at most 1000999
    // ms. Without a point, substr takes the whole value.
    if (!ReadNumber(value.substr(0, point), seconds) || seconds > 1000) return false;
    int thousandths = 0;
    if (point != std::string_view::npos) {
        const std::string_view fraction = value.substr(point + 1);
        if (fraction.empty() || fraction.size() > 3 || fraction.find_first_not_of("0123456789") != fraction.npos)
            return false;
        // The result can be ignored, as one to three plain digits were made sure of above.
        ReadNumber(fraction, thousandths);
        // Missing decimals count as zeros: "2.5" reads 5, which grows to 500 and gives 2500 ms;
        // "2.05" also reads 5, but grows only to 50 and gives 2050 ms.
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

void ApplyRigAddress(StationSetup& setup, std::string_view value) { SetRigAddress(setup.station, value); }
void ApplyKeyerAddress(StationSetup& setup, std::string_view value) { SetKeyerAddress(setup.station, value); }
void ApplyBroadcastAddresses(StationSetup& setup, std::string_view value) {
    SetBroadcastAddresses(setup.station, value);
}
void ApplySpeed(StationSetup& setup, std::string_view value) {
    // For "pot" the read below finds no digits, so wpm keeps the speed it had while followKnob is
    // set. A number clears followKnob again.
    setup.station.followKnob = value == KnobSpeed;
    ReadNumber(value, setup.station.wpm);
}
void ApplyCut(StationSetup& setup, std::string_view value) { setup.station.cuts = ParseCutNumbers(value).cuts; }
std::string StartSpeed() { return std::to_string(MorseKeyer::kStartSpeedWpm); }

// CheckYesNo lets only two words through, so whatever is not "yes" is "no" here.
void ApplyEnterSends(StationSetup& setup, std::string_view value) { setup.station.enterSends = value == "yes"; }

constexpr std::string_view WorkDupes = "work";
constexpr std::string_view TellDupesBefore = "b4";
std::string CheckDupes(std::string_view value) {
    return value == WorkDupes || value == TellDupesBefore ? "" : "the value is work or b4";
}
void ApplyDupes(StationSetup& setup, std::string_view value) {
    setup.station.dupes = value == TellDupesBefore ? DupeHandling::TellBefore : DupeHandling::Work;
}
std::string WorkByDefault() { return std::string(WorkDupes); }

constexpr std::string_view SidetoneOff = "off";
std::string CheckPttTime(std::string_view value) {
    int ms = 0;
    // Text that is not a number is judged as -1, which lets PttTimeProblem word the refusal for
    // both cases. The weight and sidetone checks do the same.
    return ReadNumber(value, ms) ? PttTimeProblem(ms) : PttTimeProblem(-1);
}
std::string CheckWeight(std::string_view value) {
    int weight = 0;
    return ReadNumber(value, weight) ? WeightProblem(weight) : WeightProblem(-1);
}
std::string CheckSidetone(std::string_view value) {
    if (value == SidetoneOff) return "";
    int hz = 0;
    // A frequency of 0 is no way to write "off".
    return ReadNumber(value, hz) && hz != WinkeyerSetUp::kSidetoneOff ? SidetoneProblem(hz) : SidetoneProblem(-1);
}
// The field is a template argument, so one body serves the lead, the tail and the weight, while
// each table row still gets a plain function pointer.
template <std::optional<int> WinkeyerSetUp::*Value>
void ApplyWinkeyerNumber(StationSetup& setup, std::string_view value) {
    int number = 0;
    ReadNumber(value, number);
    setup.station.winkeyerSetUp.*Value = number;
}
void ApplySidetone(StationSetup& setup, std::string_view value) {
    // "off" is kept as a number of its own in the same field. CheckSidetone refuses that number
    // when typed, so the word is the one way to ask for it.
    int hz = WinkeyerSetUp::kSidetoneOff;
    if (value != SidetoneOff) ReadNumber(value, hz);
    setup.station.winkeyerSetUp.sidetoneHz = hz;
}
std::string AsTheKeyerHoldsIt() { return "as the keyer holds it"; }
void ApplyCqPause(StationSetup& setup, std::string_view value) { ReadSeconds(value, setup.station.cqPauseMs); }
std::string NoByDefault() { return "no"; }
std::string DefaultCqPause() {
    // Whole seconds, then one decimal: 2500 ms gives 2 and 500 / 100 = 5, shown as "2.5". A
    // default finer than a tenth of a second would be shown cut short.
    return std::to_string(AutoCq::kDefaultPauseMs / 1000) + "." + std::to_string(AutoCq::kDefaultPauseMs % 1000 / 100);
}

// F1 is key 1.
template <int Key>
void ApplyMessage(StationSetup& setup, std::string_view value) {
    // Messages are stored from index 0, so F8 goes to index 7. The key is a template argument
    // because an apply function is given only the setup and the value.
    setup.station.messages[Key - 1] = value;
}
template <int Key>
std::string ShownDefaultMessage() {
    return "\"" + std::string(DefaultMessage(Key)) + "\"";
}

// One body for the text fields of StationDetails, picked by member pointer. The value is stored as
// written; the address has its own function because it is split into lines.
template <std::string StationDetails::*Detail>
void ApplyDetail(StationSetup& setup, std::string_view value) {
    setup.details.*Detail = value;
}
void ApplyAddressLines(StationSetup& setup, std::string_view value) { setup.details.address = AddressLines(value); }

// A whole number within low..high.
std::string CheckWithin(std::string_view value, int low, int high, std::string_view what) {
    int number = 0;
    // The range is looked at only after a successful read. A number too big for an int fails that
    // read and gets the same message as one out of range.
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
void ApplyActivity(StationSetup& setup, std::string_view value) { ReadNumber(value, setup.practice.activity); }
void ApplyDifficulty(StationSetup& setup, std::string_view value) { ReadNumber(value, setup.practice.difficulty); }
void ApplySeed(StationSetup& setup, std::string_view value) {
    // Read straight into the seed, because ReadNumber goes through an int and CheckPracticeSeed
    // admits values up to 64 bits wide.
    std::from_chars(value.data(), value.data() + value.size(), setup.practice.seed);
    // Kept apart from the seed itself, so that a given seed can be told from a default even when
    // the two are equal.
    setup.practiceSeedGiven = true;
}
std::string CheckPitch(std::string_view value) {
    return CheckWithin(value, PracticeSettings::kMinPitchHz, PracticeSettings::kMaxPitchHz, "the pitch in Hz");
}
void ApplyPitch(StationSetup& setup, std::string_view value) { ReadNumber(value, setup.practice.pitchHz); }
// "SLOWER FASTER": two whole numbers of wpm, split by blanks.
std::optional<std::pair<int, int>> SpeedSpread(std::string_view value) {
    std::vector<std::string_view> words;
    // Each round starts at a word's first character and leaves at on the blank after it, or at the
    // end, where the next search gives npos and stops the loop. Extra blanks before, between or
    // after the words do no harm.
    for (std::size_t at = value.find_first_not_of(' '); at != std::string_view::npos;
         at = value.find_first_not_of(' ', at)) {
        const std::size_t end = std::min(value.find(' ', at), value.size());
        words.push_back(value.substr(at, end - at));
        at = end;
    }
    std::pair<int, int> spread;
    // The count is tested first, which keeps words[0] and words[1] from being read when they are
    // not there.
    if (words.size() != 2 || !ReadNumber(words[0], spread.first) || !ReadNumber(words[1], spread.second))
        return std::nullopt;
    // Zero is allowed and negatives are not: both numbers are distances from the operator's speed,
    // and the field says which way they go. "4 6" means up to 4 wpm slower and up to 6 faster.
    const auto within = [](int wpm) { return wpm >= 0 && wpm <= PracticeSettings::kMaxSpeedSpreadWpm; };
    if (!within(spread.first) || !within(spread.second)) return std::nullopt;
    return spread;
}
std::string CheckSpeeds(std::string_view value) {
    if (SpeedSpread(value)) return "";
    return "the callers' speeds are two whole numbers from 0 to " +
           std::to_string(PracticeSettings::kMaxSpeedSpreadWpm) + ": wpm slower and faster than yours";
}
void ApplySpeeds(StationSetup& setup, std::string_view value) {
    // Both speeds change together or, when the value does not parse, neither does.
    if (const auto spread = SpeedSpread(value)) std::tie(setup.practice.slowerWpm, setup.practice.fasterWpm) = *spread;
}
// Written in the form SpeedSpread reads, slower first, so the default shown can be copied into the
// file as it is.
std::string DefaultSpeeds() {
    return std::to_string(PracticeSettings::kDefaultSlowerWpm) + " " +
           std::to_string(PracticeSettings::kDefaultFasterWpm);
}
void ApplyAudio(StationSetup& setup, std::string_view value) { setup.practice.audio = value == "yes"; }
void ApplyText(StationSetup& setup, std::string_view value) { setup.practice.text = value == "yes"; }
std::string DefaultPitch() { return std::to_string(PracticeSettings::kDefaultPitchHz); }
std::string YesByDefault() { return "yes"; }
std::string DefaultActivity() { return std::to_string(PracticeSettings::kDefaultActivity); }
std::string DefaultDifficulty() { return std::to_string(PracticeSettings::kDefaultDifficulty); }
std::string NewSeedEachTime() { return "new each time"; }

constexpr int MaxPracticeMinutes = 24 * 60;

std::string CheckFileName(std::string_view value) { return value.empty() ? "a file's name is missing" : ""; }
void ApplySuperCheckFile(StationSetup& setup, std::string_view value) { setup.superCheckFile = value; }

using Key = SettingKey<StationSetup>;

// A row without a fifth entry has no default to show, and SettingsListing then leaves out the
// brackets.
constexpr Key RigKeys[] = {
    {"address", "HOST:PORT of rigctld, which the band follows", CheckNetAddress, ApplyRigAddress},
};

// The ranges in these meanings are plain text, while the check functions decide what is accepted;
// a changed limit needs its text changed too. The order of the rows is the order in the listing.
constexpr Key KeyerKeys[] = {
    {"address", "HOST:PORT of cwdaemon, \"rig\" for the radio's keyer, or a WinKeyer's device (wpm = pot: its knob)",
     CheckKeyerAddress, ApplyKeyerAddress},
    {"wpm", "the speed to start with, in words a minute, 10 to 50", CheckSpeed, ApplySpeed, StartSpeed},
    {"cut", "cut numbers sent in {SENT}, such as \"0T 9N\"", CheckCut, ApplyCut},
    {"esm", "yes: Enter sends the message of each step of a QSO first", CheckYesNo, ApplyEnterSends, NoByDefault},
    {"dupes",
     "b4: in a run, Enter on a duplicate sends F6 (\"QSO B4\") and logs nothing, the next Enter works it; "
     "work: as any other call",
     CheckDupes, ApplyDupes, WorkByDefault},
    {"cq_pause", "seconds between repeated CQs, from the end of one, 0.5 to 30", CheckCqPause, ApplyCqPause,
     DefaultCqPause},
    {"ptt_lead", "a WinKeyer's PTT lead before the keying, in ms, 0 to 2500 in steps of 10; with ptt_tail",
     CheckPttTime, ApplyWinkeyerNumber<&WinkeyerSetUp::pttLeadMs>, AsTheKeyerHoldsIt},
    {"ptt_tail", "a WinKeyer's PTT tail after the keying, in ms, 0 to 2500 in steps of 10; with ptt_lead", CheckPttTime,
     ApplyWinkeyerNumber<&WinkeyerSetUp::pttTailMs>, AsTheKeyerHoldsIt},
    {"weight", "a WinKeyer's weighting, 10 to 90, 50 normal", CheckWeight, ApplyWinkeyerNumber<&WinkeyerSetUp::weight>,
     AsTheKeyerHoldsIt},
    {"sidetone",
     "a WinKeyer's sidetone in Hz: 400, 444, 500, 571, 666, 800, 1000, 1333, 2000 or 4000; off: none for what is "
     "sent, the paddle's at 800",
     CheckSidetone, ApplySidetone, AsTheKeyerHoldsIt},
};

// Stops the build when the number of message keys changes, because the rows of MessageKeys are
// written out by hand and would no longer match.
static_assert(kMessageKeys == 8, "one key of [messages] for each function key");
constexpr Key BroadcastKeys[] = {
    {"address",
     "HOST:PORT of the station's other programs, told of each QSO and of the radio, such as 127.0.0.1:12060; "
     "up to 16 split by blanks or commas; none by default",
     CheckBroadcastAddresses, ApplyBroadcastAddresses},
};

// Each row carries its number in the name, the meaning, the apply function and the shown default.
// All must agree, or a message would land on another key.
constexpr Key MessageKeys[] = {
    {"f1", "the message of F1", MessageProblem, ApplyMessage<1>, ShownDefaultMessage<1>},
    {"f2", "the message of F2", MessageProblem, ApplyMessage<2>, ShownDefaultMessage<2>},
    {"f3", "the message of F3", MessageProblem, ApplyMessage<3>, ShownDefaultMessage<3>},
    {"f4", "the message of F4", MessageProblem, ApplyMessage<4>, ShownDefaultMessage<4>},
    {"f5", "the message of F5", MessageProblem, ApplyMessage<5>, ShownDefaultMessage<5>},
    {"f6", "the message of F6", MessageProblem, ApplyMessage<6>, ShownDefaultMessage<6>},
    {"f7", "the message of F7", MessageProblem, ApplyMessage<7>, ShownDefaultMessage<7>},
    {"f8", "the message of F8", MessageProblem, ApplyMessage<8>, ShownDefaultMessage<8>},
};

// The free texts share one check, while the categories each have their own.
constexpr Key CabrilloKeys[] = {
    {"name", "NAME: the operator's name", CheckHeaderText, ApplyDetail<&StationDetails::name>},
    {"address", "ADDRESS: up to four lines, split by \"|\"", CheckAddressLines, ApplyAddressLines},
    {"email", "EMAIL:", CheckHeaderText, ApplyDetail<&StationDetails::email>},
    {"operators", "OPERATORS: the calls of the operators", CheckHeaderText, ApplyDetail<&StationDetails::operators>},
    {"club", "CLUB:", CheckHeaderText, ApplyDetail<&StationDetails::club>},
    {"location", "LOCATION:", CheckHeaderText, ApplyDetail<&StationDetails::location>},
    {"soapbox", "SOAPBOX:", CheckHeaderText, ApplyDetail<&StationDetails::soapbox>},
    {"power", "CATEGORY-POWER: HIGH, LOW or QRP", CheckPowerCategory, ApplyDetail<&StationDetails::power>},
    {"station", "CATEGORY-STATION: FIXED, PORTABLE, ...", CheckStationCategory, ApplyDetail<&StationDetails::station>},
    {"transmitter", "CATEGORY-TRANSMITTER: ONE, TWO, ...", CheckTransmitterCategory,
     ApplyDetail<&StationDetails::transmitter>},
    {"assisted", "CATEGORY-ASSISTED: ASSISTED or NON-ASSISTED", CheckAssistedCategory,
     ApplyDetail<&StationDetails::assisted>},
};

// The checks take their limits from the constants of PracticeSettings, but the meanings spell them
// out, so change both together.
constexpr Key PracticeKeys[] = {
    {"activity", "how many callers a CQ draws in practice, 1 to 5", CheckActivity, ApplyActivity, DefaultActivity},
    {"difficulty", "0: nothing lost and no miscopies, to 3: a crowded, fading band", CheckDifficulty, ApplyDifficulty,
     DefaultDifficulty},
    {"seed", "the seed of the practice's pile-up, a whole number", CheckPracticeSeed, ApplySeed, NewSeedEachTime},
    {"pitch", "the sidetone's pitch in Hz, the callers around it, 300 to 1200", CheckPitch, ApplyPitch, DefaultPitch},
    {"speeds", "how many wpm slower and faster than yours the callers send, two numbers from 0 to 20", CheckSpeeds,
     ApplySpeeds, DefaultSpeeds},
    {"audio", "no: the practice's band is not heard, text only", CheckYesNo, ApplyAudio, YesByDefault},
    {"text", "no: what the stations send is not shown, copy by ear alone", CheckYesNo, ApplyText, YesByDefault},
};

// The check asks only that a name is given; whether the file exists or can be read is not looked
// at here.
constexpr Key CallCheckKeys[] = {
    {"scp", "a super check partial file (MASTER.SCP) the typed call is checked against as well", CheckFileName,
     ApplySuperCheckFile},
};

// Each section that talven reads is declared here once, with its keys.
constexpr SettingSection<StationSetup> Sections[] = {
    {"rig", RigKeys},           {"keyer", KeyerKeys},       {"broadcast", BroadcastKeys}, {"messages", MessageKeys},
    {"cabrillo", CabrilloKeys}, {"practice", PracticeKeys}, {"callcheck", CallCheckKeys},
};

// Takes off blanks only, not tabs. The test for empty comes before front and back, so a text of
// nothing but blanks ends as an empty one.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

// The span points at a constant table that lasts as long as the program, so callers may keep it.
std::span<const SettingSection<StationSetup>> SettingSections() { return Sections; }

std::string DefaultSettingsPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is to be ignored, as if unset.
    if (config != nullptr && config[0] == '/') return std::string(config) + "/talven/talven.conf";
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset; otherwise the path would begin at the root, as
    // "/.config/talven/talven.conf".
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/talven/talven.conf";
    return "";
}

std::string SettingsListing() {
    std::string text;
    for (const SettingSection<StationSetup>& section : Sections) {
        text.append("  [").append(section.name).append("]\n");
        for (const Key& key : section.keys) {
            text.append("    ").append(key.name).append(" = ").append(key.meaning);
            // Defaults are made by a function at the time of listing, so those built from
            // constants follow a change of the constant.
            if (key.shownDefault != nullptr) text.append(" (").append(key.shownDefault()).append(")");
            text.append("\n");
        }
    }
    return text;
}

// Starts from a StationSetup's own defaults and lays the settings over them. Nothing is reported
// back about a bad value, so the settings need to have passed their checks before.
StationSetup StationSetupFrom(const Settings& settings) {
    StationSetup setup;
    ApplySettings(settings, SettingSections(), setup);
    return setup;
}

// The station's former rig address is replaced even when the new one is refused, so the reason
// returned must be looked at.
std::string SetRigAddress(StationSettings& station, std::string_view address) {
    NetAddressResult rig = ParseNetAddress(address);
    station.rig = std::move(rig.address);
    return rig.reason;
}

std::string SetKeyerAddress(StationSettings& station, std::string_view address) {
    // Both are cleared first, so a later call can change the kind of keyer without leaving the
    // former one set beside it. A refused serial path therefore leaves the station with no keyer
    // at all.
    station.keyer.reset();
    station.winkeyer.reset();
    station.keyerOnRig = address == RadioKeyer;
    if (station.keyerOnRig) return "";
    if (NamesSerialDevice(address)) {
        std::string reason = SerialDeviceProblem(address);
        // The prefix is not stored: "serial:/dev/ttyUSB0" and "/dev/ttyUSB0" both keep
        // "/dev/ttyUSB0".
        if (reason.empty())
            station.winkeyer = address.starts_with(SerialPrefix) ? address.substr(SerialPrefix.size()) : address;
        return reason;
    }
    NetAddressResult keyer = ParseNetAddress(address);
    station.keyer = std::move(keyer.address);
    return keyer.reason;
}

std::string CheckPracticeSeed(std::string_view value) {
    // Unsigned, so from_chars refuses a minus sign; a number above 18446744073709551615 fails as
    // out of range.
    std::uint64_t seed = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
    const bool whole = !value.empty() && error == std::errc() && end == value.data() + value.size();
    return whole ? "" : "the seed is a whole number";
}

std::string CheckPracticeMinutes(std::string_view value) {
    // A minute at the least and a whole day, 1440 minutes, at the most.
    return CheckWithin(value, 1, MaxPracticeMinutes, "the length of a practice");
}

std::string SetBroadcastAddresses(StationSettings& station, std::string_view addresses) {
    // All or nothing: the old list goes first, and it stays empty when the new one names no
    // address, names too many or holds a bad one.
    station.broadcast.clear();
    const std::vector<std::string_view> words = ListedAddresses(addresses);
    if (words.empty()) return "no address is given";
    // Each address keeps a socket for the run: the descriptors are the log's too.
    if (words.size() > kMaxBroadcastAddresses)
        return std::to_string(words.size()) + " addresses, at most " + std::to_string(kMaxBroadcastAddresses) +
               " are taken";
    for (std::string_view word : words) {
        NetAddressResult address = ParseNetAddress(word);
        if (!address.ok) {
            // Drops the good addresses already added before the bad word, and the reason names
            // that word so it can be found in a long list.
            station.broadcast.clear();
            return std::string(word) + ": " + address.reason;
        }
        station.broadcast.push_back(std::move(address.address));
    }
    return "";
}

std::vector<std::string> AddressLines(std::string_view value) {
    std::vector<std::string> lines;
    for (;;) {
        const std::size_t bar = value.find('|');
        // Without a further bar, bar is npos and substr takes all that is left. "A | B" gives "A"
        // and "B", "A|" gives "A" and an empty line, and an empty value gives one empty line, so
        // the result has at least one. The number of lines is left to CheckAddress.
        lines.emplace_back(Trimmed(value.substr(0, bar)));
        if (bar == std::string_view::npos) break;
        value.remove_prefix(bar + 1);
    }
    return lines;
}

}  // namespace talven
