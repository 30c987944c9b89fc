// The sections of the station's settings: what a file gives the radio, the keyer and the
// Cabrillo header, and that the manual names every key.
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "app/command_line.h"
#include "app/settings_sections.h"

namespace talven {
namespace {

Settings Parsed(std::string_view text) {
    SettingsRead read = ParseSettings(text, SettingSections());
    EXPECT_EQ(read.error, "") << text;
    return read.settings;
}

TEST(SettingsSections, AFileGivesTheRadioTheKeyerAndTheCabrilloDetails) {
    const Settings settings = Parsed(
        "[rig]\naddress = 127.0.0.1:4532\n"
        "[keyer]\naddress = 127.0.0.1:6789\nwpm = 32\ncut = 0T 9N\n"
        "[messages]\nf2 = 5NN {SENT}\n"
        "[cabrillo]\nname = Ann Operator\naddress = 1 Main Street |12345 Town|  Land \npower = QRP\n");
    const StationSettings station = StationSettingsFrom(settings);
    ASSERT_TRUE(station.rig && station.keyer);
    EXPECT_EQ(station.rig->text, "127.0.0.1:4532");
    EXPECT_EQ(station.keyer->text, "127.0.0.1:6789");
    EXPECT_FALSE(station.keyerOnRig);
    EXPECT_EQ(station.wpm, 32);
    EXPECT_EQ(ExpandMessage(station.messages[1], {"Q1ABC", "K1AA", "0109"}, station.cuts), "5NN T1TN");
    EXPECT_EQ(station.messages[0], "CQ TEST {MYCALL} {MYCALL} TEST");  // the default stays
    const StationDetails details = StationDetailsFrom(settings);
    EXPECT_EQ(details.name, "Ann Operator");
    EXPECT_EQ(details.address, (std::vector<std::string>{"1 Main Street", "12345 Town", "Land"}));
    EXPECT_EQ(details.power, "QRP");
    EXPECT_EQ(details.email, "");
}

TEST(SettingsSections, TheCommandLineStandsOverTheFile) {
    const Settings settings = Parsed("[rig]\naddress = 127.0.0.1:4532\n[keyer]\naddress = rig\n");
    struct Case {
        CommandLine line;
        bool rig, keyer, keyerOnRig;
    };
    CommandLine noRig;
    noRig.noRig = true;
    CommandLine noKeyer;
    noKeyer.noKeyer = true;
    CommandLine otherKeyer;
    otherKeyer.keyer = "127.0.0.1:6789";
    const Case cases[] = {
        {CommandLine{}, true, false, true},
        {noRig, false, false, false},  // the radio's keyer goes with the radio
        {noKeyer, true, false, false},
        {otherKeyer, true, true, false},
    };
    for (const Case& c : cases) {
        const StationSettingsRead read = StationSettingsOf(settings, c.line);
        EXPECT_EQ(read.optionError, "");
        EXPECT_EQ(read.problem, "");
        EXPECT_EQ(read.station.rig.has_value(), c.rig);
        EXPECT_EQ(read.station.keyer.has_value(), c.keyer);
        EXPECT_EQ(read.station.keyerOnRig, c.keyerOnRig);
    }
}

TEST(SettingsSections, EnterThatSendsAndThePauseBetweenCqs) {
    struct Case {
        const char* lines;
        std::string error;  // empty: read
        bool enterSends;
        int pauseMs;
    };
    const Case cases[] = {
        {"", "", false, 2000},
        {"esm = yes\n", "", true, 2000},
        {"esm = no\ncq_pause = 0.5\n", "", false, 500},
        {"cq_pause = 30\n", "", false, 30000},
        {"cq_pause = 2.25\n", "", false, 2250},
        {"esm = on\n", "the value is yes or no", false, 0},
        {"cq_pause = 0.4\n", "the pause between CQs must be 0.5 to 30 seconds", false, 0},
        {"cq_pause = 31\n", "the pause between CQs must be 0.5 to 30 seconds", false, 0},
        {"cq_pause = 2.\n", "the pause is a number of seconds, such as 2.5", false, 0},
        {"cq_pause = 2.-5\n", "the pause is a number of seconds, such as 2.5", false, 0},
        {"cq_pause = 1.2345\n", "the pause is a number of seconds, such as 2.5", false, 0},
        {"cq_pause = 2s\n", "the pause is a number of seconds, such as 2.5", false, 0},
    };
    for (const Case& c : cases) {
        const SettingsRead read = ParseSettings(std::string("[keyer]\n") + c.lines, SettingSections());
        EXPECT_NE(read.error.find(c.error), std::string::npos) << c.lines << read.error;
        if (!c.error.empty()) {
            EXPECT_FALSE(read.error.empty()) << c.lines;
            continue;
        }
        EXPECT_EQ(read.error, "") << c.lines;
        const StationSettings station = StationSettingsFrom(read.settings);
        EXPECT_EQ(station.enterSends, c.enterSends) << c.lines;
        EXPECT_EQ(station.cqPauseMs, c.pauseMs) << c.lines;
    }
}

TEST(SettingsSections, EsmAndNoEsmStandOverTheFileTheLastOneGiven) {
    const Settings settings = Parsed("[keyer]\naddress = 127.0.0.1:6789\nesm = yes\n");
    struct Case {
        std::vector<const char*> args;
        bool enterSends;
    };
    const Case cases[] = {
        {{"talven"}, true},
        {{"talven", "--no-esm"}, false},
        {{"talven", "--no-esm", "--esm"}, true},
        {{"talven", "--esm", "--no-esm"}, false},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        const CommandLineRead line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        ASSERT_EQ(line.error, "");
        EXPECT_EQ(StationSettingsOf(settings, line.line).station.enterSends, c.enterSends) << c.args.size();
    }
}

TEST(SettingsSections, TheManualAndTheHelpNameEveryKey) {
    std::ifstream in(TALVEN_SOURCE_DIR "/doc/talven.1");
    std::ostringstream manual;
    manual << in.rdbuf();
    ASSERT_FALSE(manual.str().empty());
    const std::string help = UsageText();
    for (const SettingSection& section : SettingSections()) {
        const std::string header = "[" + std::string(section.name) + "]";
        EXPECT_NE(manual.str().find("Ic " + header), std::string::npos) << header;
        EXPECT_NE(help.find("  " + header + "\n"), std::string::npos) << header;
        for (const SettingKey& key : section.keys) {
            EXPECT_NE(manual.str().find(std::string(key.name)), std::string::npos) << header << " " << key.name;
            EXPECT_NE(help.find("    " + std::string(key.name) + " = "), std::string::npos) << key.name;
        }
    }
}

}  // namespace
}  // namespace talven
