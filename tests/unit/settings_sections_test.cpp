// The sections of the station's settings: what a file gives the radio, the keyer and the
// Cabrillo header, and that the manual names every key.
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

#include "app/command_line.h"
#include "app/practice_folder.h"
#include "app/settings_sections.h"
#include "logfile/config.h"
#include "logfile/frequency_file.h"
#include "logfile/station_list.h"
#include "model/formats.h"
#include "practice/sheet.h"

namespace talven {
namespace {

// Reads text that is meant to be valid. The expectation doesn't stop the caller, so a refused text
// is reported with its wording and the test goes on with whatever settings were read. Tests of
// refused text call ParseSettings themselves.
Settings Parsed(std::string_view text) {
    SettingsRead read = ParseSettings(text, SettingSections());
    EXPECT_EQ(read.error, "") << text;
    return read.settings;
}

TEST(SettingsSections, AFileGivesTheRadioTheKeyerAndTheCabrilloDetails) {
    // The postal address is one value split at "|", with the blanks around each part dropped: "1
    // Main Street |12345 Town|  Land " gives three lines.
    const Settings settings = Parsed(
        "[rig]\naddress = 127.0.0.1:4532\n"
        "[keyer]\naddress = 127.0.0.1:6789\nwpm = 32\ncut = 0T 9N\n"
        "[messages]\nf2 = 5NN {SENT}\n"
        "[cabrillo]\nname = Ann Operator\naddress = 1 Main Street |12345 Town|  Land \npower = QRP\n");
    // The setup must outlive the two references taken into it below, station and details.
    const StationSetup setup = StationSetupFrom(settings);
    const StationSettings& station = setup.station;
    // Stops the test here if either address is missing, because the next lines dereference both
    // optionals.
    ASSERT_TRUE(station.rig && station.keyer);
    EXPECT_EQ(station.rig->text, "127.0.0.1:4532");
    EXPECT_EQ(station.keyer->text, "127.0.0.1:6789");
    // The keyer sits on the radio only when its address is the word "rig"; a host and port give it
    // an address of its own.
    EXPECT_FALSE(station.keyerOnRig);
    EXPECT_EQ(station.wpm, 32);
    // Messages count from 0, so F2 is messages[1]. {SENT} becomes the number 0109 and the cuts 0T
    // 9N turn it into T1TN. The digits of the message's own 5NN are not involved.
    EXPECT_EQ(ExpandMessage(station.messages[1], {"Q1ABC", "K1AA", "0109"}, station.cuts), "5NN T1TN");
    EXPECT_EQ(station.messages[0], "CQ TEST {MYCALL} {MYCALL} TEST");  // the default stays
    const StationDetails& details = setup.details;
    EXPECT_EQ(details.name, "Ann Operator");
    EXPECT_EQ(details.address, (std::vector<std::string>{"1 Main Street", "12345 Town", "Land"}));
    EXPECT_EQ(details.power, "QRP");
    EXPECT_EQ(details.email, "");
}

// Each declared key set to a value of its own, and where that value must land.
TEST(SettingsSections, EveryKeySetLandsWhereItBelongs) {
    using Read = std::function<std::string(const StationSetup&)>;
    // Each landed function turns one place of the setup into text, so that numbers, flags, lists
    // and optionals fit one table. It is also called on setups where its key is unset, so it must
    // cope with an empty optional: hence "none" and value_or(-1).
    struct Case {
        std::string section, key, value;
        Read landed;
        std::string expected;
    };
    // The index is captured by value because the returned function is called long after this one
    // has ended. Key f1 is message(0).
    const auto message = [](std::size_t key) {
        return [key](const StationSetup& s) { return s.station.messages[key]; };
    };
    // A value must read differently from the unset state, or its row proves nothing: wpm is 34
    // because the default is 28, and a ptt_tail of 0 is told from an unset one by the -1. Some
    // values are converted on the way: cq_pause 2.5 is kept as 2500 ms, sidetone off as 0. The
    // seed is the largest 64-bit number, and " given" shows that the flag beside it was set too.
    const Case cases[] = {
        {"rig", "address", "127.0.0.1:4532",
         [](const StationSetup& s) { return s.station.rig ? s.station.rig->text : "none"; }, "127.0.0.1:4532"},
        {"keyer", "address", "127.0.0.1:6789",
         [](const StationSetup& s) { return s.station.keyer ? s.station.keyer->text : "none"; }, "127.0.0.1:6789"},
        {"keyer", "wpm", "34", [](const StationSetup& s) { return std::to_string(s.station.wpm); }, "34"},
        {"keyer", "cut", "0T 9N", [](const StationSetup& s) { return s.station.cuts.Apply("0919"); }, "TN1N"},
        {"broadcast", "address", "127.0.0.1:12060 127.0.0.2:12060",
         [](const StationSetup& s) {
             // The bar after each address shows where one ends and the next begins, so two
             // addresses read as one would not pass. An empty list gives an empty text.
             std::string joined;
             for (const NetAddress& address : s.station.broadcast) joined += address.text + "|";
             return joined;
         },
         "127.0.0.1:12060|127.0.0.2:12060|"},
        {"keyer", "esm", "yes", [](const StationSetup& s) { return std::string(s.station.enterSends ? "yes" : "no"); },
         "yes"},
        {"keyer", "cq_pause", "2.5", [](const StationSetup& s) { return std::to_string(s.station.cqPauseMs); }, "2500"},
        {"keyer", "ptt_lead", "50",
         [](const StationSetup& s) { return std::to_string(s.station.winkeyerSetUp.pttLeadMs.value_or(-1)); }, "50"},
        {"keyer", "ptt_tail", "0",
         [](const StationSetup& s) { return std::to_string(s.station.winkeyerSetUp.pttTailMs.value_or(-1)); }, "0"},
        {"keyer", "weight", "55",
         [](const StationSetup& s) { return std::to_string(s.station.winkeyerSetUp.weight.value_or(-1)); }, "55"},
        {"keyer", "sidetone", "off",
         [](const StationSetup& s) { return std::to_string(s.station.winkeyerSetUp.sidetoneHz.value_or(-1)); }, "0"},
        {"keyer", "dupes", "b4",
         [](const StationSetup& s) { return std::string(s.station.dupes == DupeHandling::TellBefore ? "b4" : "work"); },
         "b4"},
        {"messages", "f1", "CQ 1", message(0), "CQ 1"},
        {"messages", "f2", "NR 2", message(1), "NR 2"},
        {"messages", "f3", "TU 3", message(2), "TU 3"},
        {"messages", "f4", "DE 4", message(3), "DE 4"},
        {"messages", "f5", "{CALL} 5", message(4), "{CALL} 5"},
        {"messages", "f6", "B4 6", message(5), "B4 6"},
        {"messages", "f7", "? 7", message(6), "? 7"},
        {"messages", "f8", "AGN 8", message(7), "AGN 8"},
        {"cabrillo", "name", "Ann Operator", [](const StationSetup& s) { return s.details.name; }, "Ann Operator"},
        {"cabrillo", "address", "1 Main Street | 12345 Town",
         [](const StationSetup& s) {
             std::string joined;
             // Joined like the broadcast addresses, so the text shows the split into lines and not
             // just the words.
             for (const std::string& line : s.details.address) joined += line + "|";
             return joined;
         },
         "1 Main Street|12345 Town|"},
        {"cabrillo", "email", "ann@example.org", [](const StationSetup& s) { return s.details.email; },
         "ann@example.org"},
        {"cabrillo", "operators", "Q1ABC Q1XYZ", [](const StationSetup& s) { return s.details.operators; },
         "Q1ABC Q1XYZ"},
        {"cabrillo", "club", "Town Radio Club", [](const StationSetup& s) { return s.details.club; },
         "Town Radio Club"},
        {"cabrillo", "location", "DX", [](const StationSetup& s) { return s.details.location; }, "DX"},
        {"cabrillo", "soapbox", "Fine conditions", [](const StationSetup& s) { return s.details.soapbox; },
         "Fine conditions"},
        {"cabrillo", "power", "QRP", [](const StationSetup& s) { return s.details.power; }, "QRP"},
        {"cabrillo", "station", "PORTABLE", [](const StationSetup& s) { return s.details.station; }, "PORTABLE"},
        {"cabrillo", "transmitter", "TWO", [](const StationSetup& s) { return s.details.transmitter; }, "TWO"},
        {"cabrillo", "assisted", "NON-ASSISTED", [](const StationSetup& s) { return s.details.assisted; },
         "NON-ASSISTED"},
        {"practice", "activity", "5", [](const StationSetup& s) { return std::to_string(s.practice.activity); }, "5"},
        {"practice", "difficulty", "3", [](const StationSetup& s) { return std::to_string(s.practice.difficulty); },
         "3"},
        {"practice", "seed", "18446744073709551615",
         [](const StationSetup& s) { return std::to_string(s.practice.seed) + (s.practiceSeedGiven ? " given" : ""); },
         "18446744073709551615 given"},
        {"practice", "pitch", "750", [](const StationSetup& s) { return std::to_string(s.practice.pitchHz); }, "750"},
        {"practice", "speeds", " 10  2 ",
         [](const StationSetup& s) {
             // Slower comes first, then faster. The value in the file has extra blanks around and
             // between its numbers, which must not matter.
             return std::to_string(s.practice.slowerWpm) + " " + std::to_string(s.practice.fasterWpm);
         },
         "10 2"},
        {"practice", "audio", "no", [](const StationSetup& s) { return std::to_string(s.practice.audio); }, "0"},
        {"practice", "text", "no", [](const StationSetup& s) { return std::to_string(s.practice.text); }, "0"},
        {"callcheck", "scp", "/usr/share/hamradio-files/MASTER.SCP",
         [](const StationSetup& s) { return s.superCheckFile; }, "/usr/share/hamradio-files/MASTER.SCP"},
    };
    // Every declared key has its case, so that a key added later is tried too.
    std::set<std::string> declared, tried;
    // Collected from the table the parser itself uses, as "section.key", because the same key name
    // occurs in several sections: address is in rig, keyer, broadcast and cabrillo.
    for (const SettingSection<StationSetup>& section : SettingSections())
        for (const SettingKey<StationSetup>& key : section.keys)
            declared.insert(std::string(section.name) + "." + std::string(key.name));
    std::string file;
    // Each case writes its own section header, so [keyer] comes up ten times in the joined text,
    // with [broadcast] in between. The parser has to take a section that is opened again and keep
    // what it already read.
    for (const Case& c : cases) {
        tried.insert(c.section + "." + c.key);
        file += "[" + c.section + "]\n" + c.key + " = " + c.value + "\n";
    }
    // Comparing the sets works both ways: it fails for a declared key without a case and for a
    // case whose key is no longer declared.
    EXPECT_EQ(tried, declared);
    // This file gives PTT times to a keyer at a network address, which StationSettingsProblem
    // would refuse. Only the landing of values is tested here, so that check is not called.
    const StationSetup all = StationSetupFrom(Parsed(file));
    const StationSetup none = StationSetupFrom(Parsed(""));
    for (const Case& c : cases) {
        EXPECT_EQ(c.landed(all), c.expected) << c.section << "." << c.key;
        // If the expected value were also the default, the line above would pass even for a key
        // that does nothing.
        EXPECT_NE(c.landed(none), c.expected) << c.section << "." << c.key << " holds the value unset";
        // Alone, the key sets only its own place.
        const StationSetup one = StationSetupFrom(Parsed("[" + c.section + "]\n" + c.key + " = " + c.value + "\n"));
        // Reads the places of all the cases from a setup with just this one key set: its own must
        // hold the new value, the others what they hold in an empty file. The row is recognised by
        // its address in the array, so both loops must take their cases by reference; a copy would
        // never compare equal.
        for (const Case& other : cases)
            EXPECT_EQ(other.landed(one), &other == &c ? c.expected : other.landed(none))
                << c.section << "." << c.key << " reached " << other.section << "." << other.key;
    }
}

// Unset, the keyer starts at the speed and with the messages --help names.
TEST(SettingsSections, TheDefaultsAreThoseTheHelpShows) {
    // An empty file is valid and gives the defaults.
    const StationSettings station = StationSetupFrom(Parsed("")).station;
    const std::string listing = SettingsListing();
    // Built from the keyer's limits and the default speed, so a change to any of them must reach
    // both the help and the manual, which is searched for the same words below.
    const std::string speed = "words a minute, " + std::to_string(MorseKeyer::kMinSpeedWpm) + " to " +
                              std::to_string(MorseKeyer::kMaxSpeedWpm) + " (" + std::to_string(station.wpm) + ")";
    // The four blanks in front and the newline behind make this match the whole end of the entry,
    // so extra text after the default would fail.
    EXPECT_NE(listing.find("    wpm = the speed to start with, in " + speed + "\n"), std::string::npos) << listing;
    // Goes by the size of the message array, so another message key would need its line in the
    // help as well. Index 0 is looked up as: f1 = the message of F1 ("CQ TEST {MYCALL} {MYCALL}
    // TEST").
    for (std::size_t key = 0; key < station.messages.size(); ++key) {
        const std::string name = "f" + std::to_string(key + 1);
        EXPECT_NE(listing.find("    " + name + " = the message of F" + std::to_string(key + 1) + " (\"" +
                               station.messages[key] + "\")\n"),
                  std::string::npos)
            << name;
    }
    // The manual says the same.
    std::ifstream in(TALVEN_SOURCE_DIR "/doc/talven.1");
    std::ostringstream manual;
    manual << in.rdbuf();
    // The search is literal, so in the manual's source this phrase has to stand on one line;
    // wrapping it there breaks the test.
    EXPECT_NE(manual.str().find(speed), std::string::npos) << speed;
    // Quoted whole, as ".Ql TEXT ," or at a line's end; "\&" keeps a leading "?" from mdoc.
    const auto quoted = [&](const std::string& text) {
        // A bare search for a short message such as AGN could hit a longer word or running text.
        // The macro before it and a blank or newline after it make sure the message is quoted by
        // itself.
        for (const std::string& form : {".Ql " + text, ".Ql \\&" + text})
            for (const char after : {' ', '\n'})
                if (manual.str().find(form + after) != std::string::npos) return true;
        return false;
    };
    for (const std::string& message : station.messages) EXPECT_TRUE(quoted(message)) << message;
    // The checks above take their expected text from the code, so they only show that code, help
    // and manual agree. These literals fix the defaults themselves.
    EXPECT_EQ(station.wpm, 28);
    EXPECT_EQ(station.messages[0], "CQ TEST {MYCALL} {MYCALL} TEST");
    EXPECT_EQ(station.messages[7], "AGN");
}

// A character the keyer has no sign for is named as written; a "#" after a value either
// starts a comment or is refused as one, never taken into the value; a message is at most
// what the keyer takes at once, each macro counted at its longest.
TEST(SettingsSections, LinesToTheirExactMessages) {
    // Exactly the most the keyer takes, so one more E gives the 257 of the refused case.
    const std::string longest(256, 'E');
    struct Case {
        std::string text;
        std::string error;  // the whole message; empty: read, and the value is the one below
        // The defaults let a row that expects an error leave these out; they are looked at only
        // when the error is empty.
        std::string section = "", key = "", value = "";
    };
    const Case cases[] = {
        {"[messages]\nf1 = CQ \xC3\xBC\n", "t.conf:2: bad value for f1: the keyer cannot send \"\xC3\xBC\""},
        {"[messages]\nf3 = TU \xE2\x82\xAC 73\n", "t.conf:2: bad value for f3: the keyer cannot send \"\xE2\x82\xAC\""},
        {"[messages]\nf1 = CQ \xF0\x9F\x93\xBB\n",
         "t.conf:2: bad value for f1: the keyer cannot send \"\xF0\x9F\x93\xBB\""},
        {"[messages]\nf1 = CQ * TEST\n", "t.conf:2: bad value for f1: the keyer cannot send \"*\""},
        {"[rig]\naddress = 127.0.0.1:4532#rigctld\n",
         "t.conf:2: a \"#\" in the value of address; a comment after a value starts with a blank"},
        {"[keyer]\nwpm = 30#fast\n",
         "t.conf:2: a \"#\" in the value of wpm; a comment after a value starts with a blank"},
        {"[messages]\nf2 = 5NN #{SENT}\n", "", "messages", "f2", "5NN"},
        {"[rig]\naddress = 127.0.0.1:4532   # rigctld\n", "", "rig", "address", "127.0.0.1:4532"},
        {"[rig] # the radio\naddress = 127.0.0.1:4532\n", "", "rig", "address", "127.0.0.1:4532"},
        {"[keyer]\nwpm = 30\t# fast\n", "", "keyer", "wpm", "30"},
        {"[cabrillo]\nname = # to fill in\n", "", "cabrillo", "name", ""},
        {"[messages]\nf1 = " + longest + "\n", "", "messages", "f1", longest},
        {"[messages]\nf1 = " + longest + "E\n",
         "t.conf:2: bad value for f1: the keyer takes at most 256 characters at once; sent, this may come to 257"},
        // Two calls of nine characters and a number of four: 256 and 257.
        {"[messages]\nf5 = " + longest.substr(22) + "{CALL}{MYCALL}{SENT}\n", "", "messages", "f5",
         longest.substr(22) + "{CALL}{MYCALL}{SENT}"},
        {"[messages]\nf5 = " + longest.substr(21) + "{CALL}{MYCALL}{SENT}\n",
         "t.conf:2: bad value for f5: the keyer takes at most 256 characters at once; sent, this may come to 257"},
    };
    for (const Case& c : cases) {
        const SettingsRead read = ParseSettings(c.text, SettingSections());
        // The message with file name and line number is built only when there is an error; a text
        // that was read stands as an empty string.
        EXPECT_EQ(read.error.empty() ? "" : SettingsErrorMessage("t.conf", read), c.error) << c.text;
        if (c.error.empty()) {
            // This is the text as the parser kept it, after comments and blanks are removed and
            // before it is turned into a number or an address.
            EXPECT_EQ(read.settings.Value(c.section, c.key), c.value) << c.text;
        }
    }
}

// The practice's settings are checked at start as every section is, and --seed and
// --minutes stand over the file, each checked the same way.
TEST(SettingsSections, ThePracticeSectionAndItsOptions) {
    struct Case {
        std::string text;
        std::string error;  // the whole message; empty: read
    };
    // The refused values lie just outside each range: activity 0 and 6, difficulty -1 and 4,
    // speeds 21 and -1. The second seed is one more than 64 bits hold and must be refused, not
    // wrapped round to 0. Speeds need exactly two numbers parted by blanks, so one, three, or a
    // comma between them fail. The last row takes values at the limits, 0 among them.
    const Case cases[] = {
        {"[practice]\nactivity = 0\n", "t.conf:2: bad value for activity: the activity is a whole number from 1 to 5"},
        {"[practice]\nactivity = 6\n", "t.conf:2: bad value for activity: the activity is a whole number from 1 to 5"},
        {"[practice]\ndifficulty = 4\n",
         "t.conf:2: bad value for difficulty: the difficulty is a whole number from 0 to 3"},
        {"[practice]\ndifficulty = -1\n",
         "t.conf:2: bad value for difficulty: the difficulty is a whole number from 0 to 3"},
        {"[practice]\nseed = 7x\n", "t.conf:2: bad value for seed: the seed is a whole number"},
        {"[practice]\nseed = 18446744073709551616\n", "t.conf:2: bad value for seed: the seed is a whole number"},
        {"[practice]\nspeeds = 6\n",
         "t.conf:2: bad value for speeds: the callers' speeds are two whole numbers from 0 to 20: wpm slower and "
         "faster than yours"},
        {"[practice]\nspeeds = 6 4 2\n",
         "t.conf:2: bad value for speeds: the callers' speeds are two whole numbers from 0 to 20: wpm slower and "
         "faster than yours"},
        {"[practice]\nspeeds = 21 4\n",
         "t.conf:2: bad value for speeds: the callers' speeds are two whole numbers from 0 to 20: wpm slower and "
         "faster than yours"},
        {"[practice]\nspeeds = 6 -1\n",
         "t.conf:2: bad value for speeds: the callers' speeds are two whole numbers from 0 to 20: wpm slower and "
         "faster than yours"},
        {"[practice]\nspeeds = 6,4\n",
         "t.conf:2: bad value for speeds: the callers' speeds are two whole numbers from 0 to 20: wpm slower and "
         "faster than yours"},
        {"[practice]\nspeeds = x 4\n",
         "t.conf:2: bad value for speeds: the callers' speeds are two whole numbers from 0 to 20: wpm slower and "
         "faster than yours"},
        {"[practice]\nactivity = 1\ndifficulty = 0\nseed = 0\nspeeds = 0 20\n", ""},
    };
    for (const Case& c : cases) {
        const SettingsRead read = ParseSettings(c.text, SettingSections());
        EXPECT_EQ(read.error.empty() ? "" : SettingsErrorMessage("t.conf", read), c.error) << c.text;
    }
    const StationSetup file = StationSetupFrom(Parsed("[practice]\nseed = 5\nactivity = 2\n"));
    CommandLine line;
    line.practice = true;
    // With no seed on the command line, the file's seed stays.
    EXPECT_EQ(PracticeSettingsOf(file.practice, file.practiceSeedGiven, line).settings.seed, 5u);
    line.seed = "9";
    line.minutes = "15";
    // The options replace just what they name: the seed goes from 5 to 9 and the length becomes
    // 15, while activity 2 still comes from the file.
    PracticeSettingsRead read = PracticeSettingsOf(file.practice, file.practiceSeedGiven, line);
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.settings.seed, 9u);
    EXPECT_EQ(read.settings.minutes, 15);
    EXPECT_EQ(read.settings.activity, 2);
    EXPECT_TRUE(read.seedGiven);
    // 0 is just below the range. The message names the option and repeats what was typed, since
    // there is no file line to point to.
    line.minutes = "0";
    EXPECT_EQ(PracticeSettingsOf(file.practice, false, line).problem,
              "--minutes 0: the length of a practice is a whole number from 1 to 1440");
    // Takes back the refused length, so that the problem reported next is the seed's.
    line.minutes = "";
    line.seed = "-3";
    EXPECT_EQ(PracticeSettingsOf(file.practice, false, line).problem, "--seed -3: the seed is a whole number");
    // With no seed in the file or on the command line, the flag stays false, so the caller can
    // tell a chosen seed from a missing one.
    EXPECT_FALSE(PracticeSettingsOf(StationSetupFrom(Parsed("")).practice, false, CommandLine{}).seedGiven);

    // A seed or a length without a practice is a slip, not a contest setting.
    std::string words[] = {"talven", "--seed", "7", "folder"};
    // The parser takes pointers to writable characters, as main gets them, so they point into the
    // strings above, which must live through the call. No null pointer ends this array; the count
    // of 4 is what bounds it.
    char* argv[] = {words[0].data(), words[1].data(), words[2].data(), words[3].data()};
    EXPECT_EQ(ParseCommandLine(4, argv).error, "option --seed needs --practice");
    std::string practiceWords[] = {"talven", "--practice", "--seed", "7"};
    char* practiceArgv[] = {practiceWords[0].data(), practiceWords[1].data(), practiceWords[2].data(),
                            practiceWords[3].data()};
    const CommandLineRead practice = ParseCommandLine(4, practiceArgv);
    EXPECT_EQ(practice.error, "");
    EXPECT_TRUE(practice.line.practice);
    EXPECT_FALSE(practice.line.folderGiven) << "a new dated folder";
}

TEST(SettingsSections, TheCommandLineStandsOverTheFile) {
    // The word "rig" as the keyer's address means the radio does the keying.
    const Settings settings = Parsed("[rig]\naddress = 127.0.0.1:4532\n[keyer]\naddress = rig\n");
    struct Case {
        CommandLine line;
        // Here keyer means an address of the keyer's own. With the keyer on the radio it is false
        // and keyerOnRig is true, as in the first row; a keyer given by option turns that round.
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
        // Each case starts again from the file's settings, so one row's options don't carry over
        // to the next.
        const StationSettingsRead read = StationSettingsOf(StationSetupFrom(settings).station, c.line);
        // Two kinds of failure are kept apart: optionError is for an option whose value can't be
        // read, problem for settings that don't go together.
        EXPECT_EQ(read.optionError, "");
        EXPECT_EQ(read.problem, "");
        EXPECT_EQ(read.station.rig.has_value(), c.rig);
        EXPECT_EQ(read.station.keyer.has_value(), c.keyer);
        EXPECT_EQ(read.station.keyerOnRig, c.keyerOnRig);
    }
}

// A path names a WinKeyer's serial device, as written or after "serial:"; anything else
// stays cwdaemon's address or the radio's keyer, and the knob is followed only on a WinKeyer.
TEST(SettingsSections, APathNamesAWinkeyerAndOnlyAWinkeyerHasAKnobToFollow) {
    // At most one of the two keyers is expected in a row: a device in winkeyer or an address for
    // cwdaemon. A speed of "pot" with cwdaemon is read without error, because each key is fine by
    // itself; only the check of the settings together refuses it. The prefix "serial:" is not kept
    // in the device name, and what follows it must be a path, so "ttyUSB0", nothing at all and a
    // bare "/" are refused.
    const struct {
        std::string keyer;
        std::string wpm;
        std::string error;     // of the file; empty: read
        std::string winkeyer;  // the device taken; empty: none
        bool cwdaemon;
        std::string problem;  // of the settings together
    } cases[] = {
        {"/dev/ttyUSB0", "30", "", "/dev/ttyUSB0", false, ""},
        {"serial:/dev/serial/by-id/usb-K1EL", "pot", "", "/dev/serial/by-id/usb-K1EL", false, ""},
        {"127.0.0.1:6789", "28", "", "", true, ""},
        {"127.0.0.1:6789", "pot", "", "", true, "only a WinKeyer has a speed knob to follow"},
        {"serial:ttyUSB0", "28", "t.conf:2: bad value for address: a serial device is a path, such as /dev/ttyUSB0", "",
         false, ""},
        {"serial:", "28", "t.conf:2: bad value for address: a serial device is a path, such as /dev/ttyUSB0", "", false,
         ""},
        {"/", "28", "t.conf:2: bad value for address: a serial device is a path, such as /dev/ttyUSB0", "", false, ""},
    };
    for (const auto& c : cases) {
        const std::string text = "[keyer]\naddress = " + c.keyer + "\nwpm = " + c.wpm + "\n";
        const SettingsRead read = ParseSettings(text, SettingSections());
        EXPECT_EQ(read.error.empty() ? "" : SettingsErrorMessage("t.conf", read), c.error) << text;
        if (!c.error.empty()) continue;
        const StationSettings station = StationSetupFrom(read.settings).station;
        // An unset device reads as the empty string, the same as an empty column in the table.
        EXPECT_EQ(station.winkeyer.value_or(""), c.winkeyer) << text;
        EXPECT_EQ(station.keyer.has_value(), c.cwdaemon) << text;
        EXPECT_EQ(station.followKnob, c.wpm == "pot") << text;
        EXPECT_EQ(StationSettingsProblem(station), c.problem) << text;
    }
    // --keyer takes the same forms, and --no-keyer drops the WinKeyer too.
    CommandLine line;
    line.keyer = "serial:/dev/ttyACM0";
    EXPECT_EQ(StationSettingsOf(StationSettings{}, line).station.winkeyer.value_or(""), "/dev/ttyACM0");
    line.keyer = "serial:x";
    EXPECT_EQ(StationSettingsOf(StationSettings{}, line).optionError,
              "--keyer serial:x: a serial device is a path, such as /dev/ttyUSB0");
    line.keyer = "/dev/ttyACM0";
    // Both options are set now, and dropping the keyer wins over naming one.
    line.noKeyer = true;
    EXPECT_FALSE(StationSettingsOf(StationSettings{}, line).station.winkeyer.has_value());
}

TEST(SettingsSections, EnterThatSendsAndThePauseBetweenCqs) {
    struct Case {
        const char* lines;
        std::string error;  // empty: read
        bool enterSends;
        int pauseMs;
    };
    // Without any line the pause is 2000 ms and Enter does not send. The limits themselves, 0.5
    // and 30, are accepted; 0.4 and 31 are not. A point must be followed by digits, so "2." and
    // "2.-5" fail as numbers, and so do four decimals and a unit. For refused rows the last two
    // columns are not used.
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
        // The parser puts the key's name before the reason, so only a part is searched for. An
        // empty text is found in any string, so for rows that should be read this proves nothing;
        // the check after the branch does that.
        EXPECT_NE(read.error.find(c.error), std::string::npos) << c.lines << read.error;
        if (!c.error.empty()) {
            EXPECT_FALSE(read.error.empty()) << c.lines;
            continue;
        }
        EXPECT_EQ(read.error, "") << c.lines;
        const StationSettings station = StationSetupFrom(read.settings).station;
        EXPECT_EQ(station.enterSends, c.enterSends) << c.lines;
        EXPECT_EQ(station.cqPauseMs, c.pauseMs) << c.lines;
    }
}

// A WinKeyer's PTT times, weighting and sidetone: each value checked as the keyer takes
// it, the PTT times given together, and refused with any other keyer; without a keyer
// they set nothing and stop nothing.
TEST(SettingsSections, AWinkeyersPttTimesWeightAndSidetoneAreCheckedAndOnlyAWinkeyerTakesThem) {
    constexpr const char* pttRange = "a PTT time is 0 to 2500 ms in steps of 10";
    constexpr const char* tones =
        "the sidetone is off or one of the keyer's 400, 444, 500, 571, 666, 800, 1000, 1333, "
        "2000 or 4000 Hz";
    // The two texts belong to two stages: error comes from reading one value, problem from judging
    // the settings together. A single PTT time therefore reads well and fails later. "sidetone =
    // 0" is refused although "off" is stored as 0: the file has to say off.
    const struct {
        const char* keyer;  // the address
        const char* lines;
        std::string error;    // of the file; empty: read
        std::string problem;  // of the settings together
    } cases[] = {
        {"/dev/ttyUSB0", "ptt_lead = 0\nptt_tail = 2500\nweight = 10\nsidetone = 4000\n", "", ""},
        {"/dev/ttyUSB0", "ptt_lead = 20\nptt_tail = 30\nweight = 90\nsidetone = off\n", "", ""},
        {"/dev/ttyUSB0", "sidetone = 571\n", "", ""},
        {"/dev/ttyUSB0", "ptt_lead = 2510\nptt_tail = 0\n", pttRange, ""},
        {"/dev/ttyUSB0", "ptt_lead = 15\nptt_tail = 0\n", pttRange, ""},
        {"/dev/ttyUSB0", "ptt_lead = -10\nptt_tail = 0\n", pttRange, ""},
        {"/dev/ttyUSB0", "ptt_tail = 20ms\n", pttRange, ""},
        {"/dev/ttyUSB0", "weight = 9\n", "the weight is 10 to 90 (50 normal)", ""},
        {"/dev/ttyUSB0", "weight = 91\n", "the weight is 10 to 90 (50 normal)", ""},
        {"/dev/ttyUSB0", "sidetone = 600\n", tones, ""},
        {"/dev/ttyUSB0", "sidetone = 0\n", tones, ""},
        {"/dev/ttyUSB0", "sidetone = none\n", tones, ""},
        {"/dev/ttyUSB0", "ptt_lead = 50\n", "", "ptt_lead and ptt_tail go together: the WinKeyer takes both at once"},
        {"/dev/ttyUSB0", "ptt_tail = 50\n", "", "ptt_lead and ptt_tail go together: the WinKeyer takes both at once"},
        {"127.0.0.1:6789", "weight = 50\n", "",
         "ptt_lead, ptt_tail, weight and sidetone are a WinKeyer's settings, and the keyer is not one"},
        {"rig", "sidetone = 800\n", "",
         "ptt_lead, ptt_tail, weight and sidetone are a WinKeyer's settings, and the keyer is not one"},
    };
    // The radio's address is in every text, so the row with "rig" as the keyer has a radio to go
    // with it. The keyer's section comes last, so that the lines of the row fall into it.
    for (const auto& c : cases) {
        const std::string text =
            std::string("[rig]\naddress = 127.0.0.1:4532\n[keyer]\naddress = ") + c.keyer + "\n" + c.lines;
        const SettingsRead read = ParseSettings(text, SettingSections());
        // The reader's error starts with "bad value for" and the key. Cutting after the first ": "
        // leaves the reason, so the PTT rows can share one text for both keys.
        EXPECT_EQ(read.error.empty() ? "" : read.error.substr(read.error.find(": ") + 2), c.error) << text;
        if (!c.error.empty()) continue;
        EXPECT_EQ(StationSettingsProblem(StationSetupFrom(read.settings).station), c.problem) << text;
    }
    // No keyer at all: nothing to set, nothing refused.
    const Settings noKeyer = Parsed("[keyer]\nweight = 50\nsidetone = off\n");
    EXPECT_EQ(StationSettingsProblem(StationSetupFrom(noKeyer).station), "");
    CommandLine line;
    line.noKeyer = true;
    // With its keyer this file would be refused, as the row with weight 50 above shows. The empty
    // problem proves that the options are applied first and the result judged afterwards.
    const Settings dropped = Parsed("[keyer]\naddress = 127.0.0.1:6789\nweight = 50\n");
    EXPECT_EQ(StationSettingsOf(StationSetupFrom(dropped).station, line).problem, "");
}

TEST(SettingsSections, EsmAndNoEsmStandOverTheFileTheLastOneGiven) {
    // The file says yes, so that --no-esm has something to change and the first row, without
    // options, shows the file's value coming through.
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
        // The cast only fits the parser's parameter type. The arguments are string literals, which
        // must not be changed, so this holds as long as the parser writes nothing through argv.
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        const CommandLineRead line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        // Stops the test, since the settings of a line that was not understood say nothing about
        // the order of the options.
        ASSERT_EQ(line.error, "");
        EXPECT_EQ(StationSettingsOf(StationSetupFrom(settings).station, line.line).station.enterSends, c.enterSends)
            << c.args.size();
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
        // Called directly as well, on fresh settings, to see what it leaves behind for a refused
        // value: no addresses at all, which the parser's error alone would not show.
        SetBroadcastAddresses(station, c.value);
        std::vector<std::string> texts;
        for (const NetAddress& address : station.broadcast) texts.push_back(address.text);
        EXPECT_EQ(texts, c.addresses) << c.value;
    }
    // From the file, and the command line over it.
    const Settings settings = Parsed("[broadcast]\naddress = 127.0.0.1:12060, 127.0.0.2:12060\n");
    const StationSettings fromFile = StationSetupFrom(settings).station;
    EXPECT_EQ(fromFile.broadcast.size(), 2u);
    CommandLine line;
    line.broadcast = "127.0.0.3:12070";
    // The option replaces the file's list and does not add to it: two addresses from the file, one
    // afterwards.
    const StationSettingsRead read = StationSettingsOf(fromFile, line);
    ASSERT_EQ(read.station.broadcast.size(), 1u);
    EXPECT_EQ(read.station.broadcast[0].text, "127.0.0.3:12070");
    // An address without a port is refused on the command line as it is in the file.
    line.broadcast = "127.0.0.3";
    EXPECT_NE(StationSettingsOf(fromFile, line).optionError, "");
}

TEST(SettingsSections, TheManualAndTheHelpNameEveryKey) {
    std::ifstream in(TALVEN_SOURCE_DIR "/doc/talven.1");
    std::ostringstream manual;
    manual << in.rdbuf();
    // Without this a manual that could not be opened would give one failure for every section and
    // key instead of a single clear one.
    ASSERT_FALSE(manual.str().empty());
    const std::string help = UsageText();
    // Goes through the parser's own table, so a section or key added there fails here until the
    // manual and the help have it.
    for (const SettingSection<StationSetup>& section : SettingSections()) {
        const std::string header = "[" + std::string(section.name) + "]";
        EXPECT_NE(manual.str().find("Ic " + header), std::string::npos) << header;
        EXPECT_NE(help.find("  " + header + "\n"), std::string::npos) << header;
        for (const SettingKey<StationSetup>& key : section.keys) {
            EXPECT_NE(manual.str().find(std::string(key.name)), std::string::npos) << header << " " << key.name;
            // Looks for the form of an entry, four blanks, the name and " = ", so a mention in
            // running text is not enough.
            EXPECT_NE(help.find("    " + std::string(key.name) + " = "), std::string::npos) << key.name;
        }
    }
}

// Every file the program writes in a folder is named by --help and kept out of the
// repository's changes, so that `make run` in the repository leaves no file untracked.
TEST(SettingsSections, TheHelpAndTheGitignoreNameEveryFileTheProgramWrites) {
    const std::string help = UsageText();
    std::ifstream in(TALVEN_SOURCE_DIR "/.gitignore");
    std::set<std::string> ignored;
    // Lines are kept whole and compared exactly, so a pattern that covers the same files in
    // another spelling does not count.
    for (std::string line; std::getline(in, line);) ignored.insert(line);
    ASSERT_FALSE(ignored.empty());
    // The names come from the functions and constants of the program, with CALL as the call, the
    // way the help writes them. Files named after a call are covered by their ending, those with a
    // fixed name by the full name. The leading slash ties a pattern to the top folder of the
    // repository.
    const struct {
        std::string name;     // as --help names it
        std::string pattern;  // as .gitignore covers it
    } files[] = {
        {LogFileName("CALL"), "/*.all"},
        {BackupFileName("CALL"), "/*.bak"},
        {SummaryFileName("CALL"), "/*.sum"},
        {CabrilloFileName("CALL"), "/*.cbr"},
        {AdifFileName("CALL"), "/*.adi"},
        {FrequencyFileName("CALL"), "/*.frq"},
        {PracticeSheetFileName("CALL"), "/*.prc"},
        {ConfigFileName, "/" + std::string(ConfigFileName)},
        {StationListFileName, "/" + std::string(StationListFileName)},
        {PracticeMarkFileName, "/" + std::string(PracticeMarkFileName)},
    };
    for (const auto& file : files) {
        // The newline and two blanks before the name and the blank after it ask for an entry of
        // its own in the list, not a mention inside another line.
        EXPECT_NE(help.find("\n  " + file.name + " "), std::string::npos) << file.name;
        EXPECT_TRUE(ignored.contains(file.pattern)) << file.pattern;
    }
    // What a write leaves beside a file while it replaces it.
    EXPECT_TRUE(ignored.contains("/*" + Folder::TemporaryName(""))) << Folder::TemporaryName("");
}

}  // namespace
}  // namespace talven
