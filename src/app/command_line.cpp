// Parsing the command line with getopt_long, from the table of options.
#include "app/command_line.h"

#include <algorithm>
#include <getopt.h>
#include <vector>

#include "app/settings_sections.h"
#include "model/version.h"

namespace talven {
namespace {

// Turns the program's arguments into a CommandLine and lays that over the settings read from file.
// ParseCommandLine builds getopt_long's tables from the Options table, maps each returned code
// back to its entry and lets that entry store the raw text or flag; the usage text walks the same
// table. Values are kept as typed, and StationSettingsOf and PracticeSettingsOf check and convert
// them later, each starting from a copy of the file's settings. Parsing works through getopt's
// global variables, so two parses must not run at the same time.
struct OptionEntry {
    const char* name;
    char shortName;        // 0: none
    const char* argument;  // the placeholder the usage shows; nullptr: the option takes none
    const char* meaning;
    void (*apply)(CommandLine& line, const char* argument);
};

// Each option is declared here once; getopt_long's tables and the usage are made from it.
constexpr OptionEntry Options[] = {
    {"config", 0, "FILE", "read the station's settings from FILE instead of talven.conf",
     [](CommandLine& line, const char* argument) { line.settingsFile = argument; }},
    {"rig", 0, "ADDRESS", "follow the radio through rigctld at ADDRESS (HOST:PORT)",
     [](CommandLine& line, const char* argument) { line.rig = argument; }},
    {"keyer", 0, "ADDRESS", "send CW through cwdaemon at ADDRESS, a WinKeyer at a device's path, or \"rig\"",
     [](CommandLine& line, const char* argument) { line.keyer = argument; }},
    {"broadcast", 0, "ADDRESS",
     "tell the station's other programs of each QSO and of the radio, as UDP datagrams to ADDRESS "
     "(HOST:PORT, or up to 16 split by blanks or commas)",
     [](CommandLine& line, const char* argument) { line.broadcast = argument; }},
    {"no-rig", 0, nullptr, "leave the radio alone, whatever the settings say",
     [](CommandLine& line, const char*) { line.noRig = true; }},
    {"no-keyer", 0, nullptr, "send no CW, whatever the settings say",
     [](CommandLine& line, const char*) { line.noKeyer = true; }},
    {"esm", 0, nullptr, "Enter sends the message of each step of a QSO first (with a keyer)",
     [](CommandLine& line, const char*) { line.enterSends = true; }},
    {"no-esm", 0, nullptr, "Enter sends nothing, whatever the settings say",
     [](CommandLine& line, const char*) { line.enterSends = false; }},
    {"export", 0, "LOGFILE", "write the Cabrillo and ADIF files of LOGFILE beside it, and exit",
     [](CommandLine& line, const char* argument) { line.exportLog = argument; }},
    {"practice", 0, nullptr, "practise against a simulated pile-up, in FOLDER or a new dated one",
     [](CommandLine& line, const char*) { line.practice = true; }},
    {"seed", 0, "N", "the seed of the practice's pile-up, so that a practice can be run again",
     [](CommandLine& line, const char* argument) { line.seed = argument; }},
    {"minutes", 0, "M", "end the practice after M minutes, with its sheet",
     [](CommandLine& line, const char* argument) { line.minutes = argument; }},
    {"practice-wav", 0, "FILE", "write the practice's sound to the WAV file FILE instead of playing it",
     [](CommandLine& line, const char* argument) { line.wavFile = argument; }},
    {"scp", 0, "FILE", "check the typed call against the super check partial file FILE (MASTER.SCP) as well",
     [](CommandLine& line, const char* argument) { line.superCheckFile = argument; }},
    {"no-scp", 0, nullptr, "check the typed call against the station list alone, whatever the settings say",
     [](CommandLine& line, const char*) { line.superCheckFile = ""; }},
    {"help", 'h', nullptr, "show this help and exit", [](CommandLine& line, const char*) { line.help = true; }},
    {"version", 'V', nullptr, "show the version and exit", [](CommandLine& line, const char*) { line.version = true; }},
};

// getopt_long returns the short name, or for a long-only option its place in the table
// offset past every character.
constexpr int LongOnlyBase = 256;

// Gives each option the code that getopt_long returns for it, which ParseCommandLine compares
// against to find the entry again. "help" gives 'h', while "rig", at index 1 without a short name,
// gives 256 + 1 = 257. Long-only codes start above every character, so they can't collide with a
// short name, with '?' or with ':'.
int OptionCode(std::size_t index) {
    return Options[index].shortName != 0 ? Options[index].shortName : LongOnlyBase + static_cast<int>(index);
}

// Builds getopt's short option string from the entries that have a short name; with the present
// table it is ":hV".
std::string ShortOptions() {
    std::string text = ":";  // a missing argument is told apart from an unknown option
    for (const OptionEntry& option : Options) {
        if (option.shortName == 0) continue;
        text += option.shortName;
        // A colon after a letter tells getopt that this option takes an argument.
        if (option.argument != nullptr) text += ':';
    }
    return text;
}

// The names point into the constant Options table, so only the vector itself has to outlive the
// parse. The null flag pointer makes getopt_long return the entry's code instead of storing it
// somewhere.
std::vector<option> LongOptions() {
    std::vector<option> table;
    for (std::size_t i = 0; i < std::size(Options); ++i)
        table.push_back({Options[i].name, Options[i].argument != nullptr ? required_argument : no_argument, nullptr,
                         OptionCode(i)});
    // getopt_long is given no length and stops at an all-zero entry; without it the search would
    // run past the end of the vector.
    table.push_back({nullptr, 0, nullptr, 0});
    return table;
}

// Four blanks take the place of "-h, " where there is no short name, so the long names line up:
// "-h, --help" above "    --rig ADDRESS".
std::string OptionLabel(const OptionEntry& option) {
    std::string label = option.shortName != 0 ? std::string("-") + option.shortName + ", " : "    ";
    label.append("--").append(option.name);
    if (option.argument != nullptr) label.append(" ").append(option.argument);
    return label;
}

// The option as the operator wrote it, for a message about it: getopt_long names a short
// option by its character, a long one only by the argument it stood in.
std::string WrittenOption(char** argv, int code) {
    const std::string written = argv[optind - 1];
    // "--help=yes" is cut to "--help"; without an '=' find gives npos and substr keeps the whole
    // text.
    if (written.starts_with("--")) return written.substr(0, written.find('='));
    return std::string("-") + static_cast<char>(code);
}

}  // namespace

// Options are applied in the order given, so a later one overwrites an earlier: "--esm --no-esm"
// leaves enterSends false. A bad option ends the parse at once, with the options before it already
// applied to read.line, so the caller must look at read.error first.
CommandLineRead ParseCommandLine(int argc, char** argv) {
    CommandLineRead read;
    const std::string shortOptions = ShortOptions();
    const std::vector<option> longOptions = LongOptions();
    opterr = 0;  // the messages are the program's own
    optind = 0;  // a full start, should the line be parsed again
    for (int code; (code = getopt_long(argc, argv, shortOptions.c_str(), longOptions.data(), nullptr)) != -1;) {
        // getopt_long answers '?' for an unknown option, for an ambiguous abbreviation and for an
        // argument given to an option that takes none.
        if (code == '?') {
            const std::string written = WrittenOption(argv, optopt);
            // Tells those cases apart by looking for the written name in the table: "--help=x"
            // becomes "--help", which is there, so the argument was the mistake; "--foo" is not
            // there and is reported as unknown.
            const bool known = std::any_of(std::begin(Options), std::end(Options),
                                           [&](const OptionEntry& o) { return written == std::string("--") + o.name; });
            read.error = known ? "option " + written + " takes no argument" : "unknown option " + written;
            return read;
        }
        if (code == ':') {
            read.error = "option " + WrittenOption(argv, optopt) + " needs an argument";
            return read;
        }
        // Codes are unique within the table, so one entry at most is applied. optarg is null for
        // an option without an argument, and the functions of those entries ignore it.
        for (std::size_t i = 0; i < std::size(Options); ++i)
            if (OptionCode(i) == code) Options[i].apply(read.line, optarg);
    }
    // optind now stands at the first argument that is no option. For "talven a b" the folder
    // becomes "a" and the error below names "b".
    if (optind < argc) {
        read.line.folder = argv[optind++];
        read.line.folderGiven = true;
    }
    if (optind < argc) read.error = std::string("unexpected argument ") + argv[optind];
    // This check and the next run only while no error is set, so the first problem found is the
    // one reported.
    if (read.error.empty() && !read.line.practice && !read.line.wavFile.empty())
        read.error = "option --practice-wav needs --practice";
    // When both options are given without --practice, the message names --seed.
    if (read.error.empty() && !read.line.practice && (!read.line.seed.empty() || !read.line.minutes.empty()))
        read.error = std::string("option ") + (read.line.seed.empty() ? "--minutes" : "--seed") + " needs --practice";
    return read;
}

// The file's settings are copied first and the options laid over them. The order matters:
// addresses are set before --no-rig and --no-keyer clear them, so "--rig HOST:PORT --no-rig" ends
// without a radio.
StationSettingsRead StationSettingsOf(const StationSettings& fromFile, const CommandLine& line) {
    StationSettingsRead read;
    StationSettings& station = read.station;
    station = fromFile;
    if (!line.rig.empty()) {
        if (const std::string reason = SetRigAddress(station, line.rig); !reason.empty())
            read.optionError = "--rig " + line.rig + ": " + reason;
    }
    if (!line.keyer.empty()) {
        if (const std::string reason = SetKeyerAddress(station, line.keyer); !reason.empty())
            read.optionError = "--keyer " + line.keyer + ": " + reason;
    }
    if (!line.broadcast.empty()) {
        if (const std::string reason = SetBroadcastAddresses(station, line.broadcast); !reason.empty())
            read.optionError = "--broadcast " + line.broadcast + ": " + reason;
    }
    // The radio's own keyer goes with the radio.
    if (line.noRig) {
        // A keyer of its own, on cwdaemon or a WinKeyer, stays in place here; only keying through
        // the radio is dropped.
        station.rig.reset();
        station.keyerOnRig = false;
    }
    if (line.noKeyer) {
        // CW can go out in three ways, and all three have to be cleared for --no-keyer to hold.
        station.keyer.reset();
        station.winkeyer.reset();
        station.keyerOnRig = false;
    }
    // The option is tri-state: unset keeps the file's choice, while --no-esm sets it to false and
    // so still overrides a true from the file.
    if (line.enterSends) station.enterSends = *line.enterSends;
    // Checked last, on the combined settings, because an option can change what the file's
    // settings amount to.
    read.problem = StationSettingsProblem(station);
    return read;
}

// A seed counts as given whether it came from the caller's seedGiven or from --seed.
PracticeSettingsRead PracticeSettingsOf(const PracticeSettings& fromFile, bool seedGiven, const CommandLine& line) {
    PracticeSettingsRead read;
    read.settings = fromFile;
    read.seedGiven = seedGiven || !line.seed.empty();
    if (!line.seed.empty()) {
        // The text is checked before std::stoull sees it, since that throws on text without a
        // number or out of range. A refused seed leaves the file's value standing and puts the
        // reason in read.problem; the minutes below are handled alike.
        if (const std::string reason = CheckPracticeSeed(line.seed); !reason.empty())
            read.problem = "--seed " + line.seed + ": " + reason;
        else read.settings.seed = std::stoull(line.seed);
    }
    if (!line.minutes.empty()) {
        if (const std::string reason = CheckPracticeMinutes(line.minutes); !reason.empty())
            read.problem = "--minutes " + line.minutes + ": " + reason;
        else read.settings.minutes = std::stoi(line.minutes);
    }
    if (!line.wavFile.empty()) read.settings.wavPath = line.wavFile;
    return read;
}

// --scp and --no-scp both set the optional, so either one overrides the file; only when neither
// was given does the file's choice stand.
std::string SuperCheckFileOf(const std::string& fromFile, const CommandLine& line) {
    return line.superCheckFile ? *line.superCheckFile : fromFile;
}

std::string UsageText() {
    std::string text =
        "Usage: talven [OPTION]... [FOLDER]\n"
        "Log the TALVEN CONTEST in real time, keeping the log and its files in FOLDER\n"
        "(the current folder when none is given). One copy runs in a folder at a time.\n"
        "\nOptions:\n";
    for (const OptionEntry& option : Options) {
        std::string label = OptionLabel(option);
        // Pads the label to 22 columns, but leaves at least two blanks before the meaning: "-h,
        // --help" grows from 10 to 22, while "    --broadcast ADDRESS", 23 long, becomes 25 and
        // pushes its meaning to the right.
        label.resize(std::max<std::size_t>(label.size() + 2, 22), ' ');
        text.append("  ").append(label).append(option.meaning).append("\n");
    }
    text.append(
        "\nFiles, in the contest folder (CALL is the own call, any \"/\" as \"-\"):\n"
        "  CALL.all    the log, every QSO written the moment it is logged\n"
        "  CALL.bak    the previous log, kept at each start\n"
        "  CALL.sum    the summary sheet, written at quit\n"
        "  CALL.cbr    the log in Cabrillo 3.0, written at quit, for the contest's robot\n"
        "  CALL.adi    the log in ADIF 3.1, written at quit, for a station logbook\n"
        "  CALL.frq    each QSO's frequency and the radio's mode, kept with a radio\n"
        "  Talven.ini  own call, band and number sent, kept between runs\n"
        "  Talven.lst  an optional list of expected stations, one call a line\n"
        "  CALL.prc    the practice sheet, written at the end of a practice\n"
        "  .talven-practice  the mark of a practice's folder\n"
        "\nSettings of the station, read at start and never written:\n"
        "  $XDG_CONFIG_HOME/talven/talven.conf (~/.config/talven/talven.conf), or --config FILE\n");
    text.append(SettingsListing());
    text.append("\nSee talven(1) for the keys.\n");
    return text;
}

std::string VersionText() { return std::string(ProgramName) + " " + std::string(ProgramVersion) + "\n"; }

std::string UsageHint() { return "Try 'talven --help' for more information.\n"; }

}  // namespace talven
