// The command line: talven [OPTION]... [FOLDER], its options declared in one table.
#pragma once

#include <optional>
#include <string>

#include "practice/pileup.h"
#include "station/station_settings.h"

namespace talven {

struct CommandLine {
    std::string folder = ".";  // the contest folder
    std::string settingsFile;  // --config; empty: the default place, which may be missing
    bool help = false;
    bool version = false;
    // The radio and the keyer as given on the command line, over the settings file's.
    std::string rig;        // --rig ADDRESS
    std::string keyer;      // --keyer ADDRESS, or "rig"
    std::string broadcast;  // --broadcast ADDRESS: one address or a list
    bool noRig = false;
    bool noKeyer = false;
    std::optional<bool> enterSends;  // --esm, --no-esm: the last one given
    std::string exportLog;           // --export LOGFILE: write its exports and end
    bool folderGiven = false;        // a FOLDER stands on the line
    // Practice against the simulated pile-up, with its seed and length when given.
    bool practice = false;
    std::string seed;     // --seed N
    std::string minutes;  // --minutes M
    std::string wavFile;  // --practice-wav FILE
    // --scp FILE, or an empty text for --no-scp: the last one given, over the settings.
    std::optional<std::string> superCheckFile;
};

struct CommandLineRead {
    CommandLine line;
    std::string error;  // one line for standard error; empty when the command line was good
};

CommandLineRead ParseCommandLine(int argc, char** argv);

struct StationSettingsRead {
    StationSettings station;
    std::string optionError;  // a bad address given with --rig, --keyer or --broadcast
    std::string problem;      // settings that do not go together
};

// The station's settings of the file with the command line's over them.
StationSettingsRead StationSettingsOf(const StationSettings& fromFile, const CommandLine& line);

// The practice's settings of the file's [practice] with --seed and --minutes over them;
// problem: the option that cannot be taken, and why.
struct PracticeSettingsRead {
    PracticeSettings settings;
    bool seedGiven = false;  // by --seed or the file; else the practice takes a new one
    std::string problem;
};
PracticeSettingsRead PracticeSettingsOf(const PracticeSettings& fromFile, bool seedGiven, const CommandLine& line);

// The super check partial file to read: the command line's over the settings'; empty for none.
std::string SuperCheckFileOf(const std::string& fromFile, const CommandLine& line);

std::string UsageText();    // --help
std::string VersionText();  // --version
std::string UsageHint();    // after an error

}  // namespace talven
