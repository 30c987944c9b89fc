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

TEST(SettingsSections, BroadcastAddressesAreAListSplitByBlanksOrCommas) {
    const struct {
        const char* value;
        std::vector<std::string> addresses;  // none: refused
    } cases[] = {
        {"127.0.0.1:12060", {"127.0.0.1:12060"}},
        {"127.0.0.1:12060 192.168.1.255:12060", {"127.0.0.1:12060", "192.168.1.255:12060"}},
        {" 127.0.0.1:12060 ,, [::1]:12061,", {"127.0.0.1:12060", "[::1]:12061"}},
        {"127.0.0.1:12060 nowhere:1", {}},
        {"127.0.0.1", {}},
        {" , ", {}},
    };
    for (const auto& c : cases) {
        const std::string error =
            ParseSettings("[broadcast]\naddress = " + std::string(c.value) + "\n", SettingSections()).error;
        EXPECT_EQ(error.empty(), !c.addresses.empty()) << c.value << ": " << error;
        StationSettings station;
        SetBroadcastAddresses(station, c.value);
        std::vector<std::string> texts;
        for (const NetAddress& address : station.broadcast) texts.push_back(address.text);
        EXPECT_EQ(texts, c.addresses) << c.value;
    }
    // From the file, and the command line over it.
    const Settings settings = Parsed("[broadcast]\naddress = 127.0.0.1:12060, 127.0.0.2:12060\n");
    EXPECT_EQ(StationSettingsFrom(settings).broadcast.size(), 2u);
    CommandLine line;
    line.broadcast = "127.0.0.3:12070";
    const StationSettingsRead read = StationSettingsOf(settings, line);
    ASSERT_EQ(read.station.broadcast.size(), 1u);
    EXPECT_EQ(read.station.broadcast[0].text, "127.0.0.3:12070");
    line.broadcast = "127.0.0.3";
    EXPECT_NE(StationSettingsOf(settings, line).optionError, "");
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
