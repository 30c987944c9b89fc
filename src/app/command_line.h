// The command line: talven [OPTION]... [FOLDER], its options declared in one table.
#pragma once

#include <string>

namespace talven {

struct CommandLine {
    std::string folder = ".";    // the contest folder
    std::string settingsFile;    // --config; empty: the default place, which may be missing
    bool help = false;
    bool version = false;
};

struct CommandLineRead {
    CommandLine line;
    std::string error;  // one line for standard error; empty when the command line was good
};

CommandLineRead ParseCommandLine(int argc, char** argv);

std::string UsageText();        // --help
std::string VersionText();      // --version
std::string UsageHint();        // after an error

}  // namespace talven
