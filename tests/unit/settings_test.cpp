// The settings reader against a table of sections: the values it gives and the line and
// reason of each error.
#include <array>
#include <gtest/gtest.h>

#include "logfile/settings.h"

namespace talven {
namespace {

// The check returns an empty string to accept a value and a reason to refuse it; the reader puts
// that reason after "bad value for port: ". One to five digits pass, so 4532 is accepted and 45x
// is not.
std::string PortCheck(std::string_view value) {
    if (value.empty() || value.size() > 5 || value.find_first_not_of("0123456789") != std::string_view::npos)
        return "not a port number";
    return "";
}
std::string AnyText(std::string_view) { return ""; }

// The reader alone: the values land in the Settings it gives, and are applied nowhere.
struct Nothing {};
void Ignore(Nothing&, std::string_view) {}

constexpr SettingKey<Nothing> RigKeys[] = {{"host", "the host", AnyText, Ignore},
                                           {"port", "the port", PortCheck, Ignore}};
// PortCheck serves for speed as well, since 28 is also nothing but digits.
constexpr SettingKey<Nothing> KeyerKeys[] = {{"speed", "words a minute", PortCheck, Ignore}};
constexpr SettingSection<Nothing> SectionTable[] = {{"rig", RigKeys}, {"keyer", KeyerKeys}};
const DeclaredSections<Nothing> Sections{SectionTable};

TEST(Settings, ValuesReadFromAGoodFile) {
    // The text mixes a byte order mark, both line endings, padding around names and values, a
    // [rig] opened twice and a comment containing =. All of it must read without error.
    const SettingsRead read = ParseSettings(
        "\xEF\xBB\xBF# station\r\n[rig]\r\n  host =  radio.local  \r\nport=4532\n\n[ keyer ]\n\tspeed = 28\n"
        "[rig]\n# a comment = not a key\n",
        Sections);
    // A failed read stops the test here, because the values below would then mean nothing.
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.settings.Value("rig", "host"), "radio.local");
    EXPECT_EQ(read.settings.Value("rig", "port"), "4532");
    EXPECT_EQ(read.settings.Value("keyer", "speed"), "28");
    // Values are looked up by section and key together, so the host under [rig] does not show
    // under [keyer].
    EXPECT_EQ(read.settings.Value("keyer", "host"), std::nullopt);
}

TEST(Settings, AnEmptyFileGivesNoValues) {
    for (const char* text : {"", "\n\n", "# nothing\n"}) {
        const SettingsRead read = ParseSettings(text, Sections);
        EXPECT_EQ(read.error, "") << text;
        EXPECT_EQ(read.settings.Value("rig", "host"), std::nullopt);
    }
}

TEST(Settings, ErrorsNameTheLineAndTheReason) {
    struct Case {
        const char* text;
        int line;
        const char* error;
    };
    const Case cases[] = {
        {"[rig]\nport = 45x\n", 2, "bad value for port: not a port number"},
        {"[rig]\ncolour = red\n", 2, "unknown key colour in [rig]"},
        {"[rig]\nhost = a\nhost = b\n", 3, "key host given twice in [rig]"},
        {"\n[messages]\nf1 = CQ\n", 2, "unknown section [messages]"},
        {"[rig]\n= 4532\n", 2, "no key before ="},
        {"speed = 28\n", 1, "key speed before any [section]"},
        {"[rig]\nhost = \xC2\x9B"
         "2J\n",
         2, "not UTF-8 text"},
        {"[rig]\nhost = a\x07\n", 2, "a control character"},
    };
    for (const Case& c : cases) {
        const SettingsRead read = ParseSettings(c.text, Sections);
        EXPECT_EQ(read.errorLine, c.line) << c.text;
        EXPECT_EQ(read.error, c.error) << c.text;
        EXPECT_EQ(SettingsErrorMessage("t.conf", read), "t.conf:" + std::to_string(c.line) + ": " + c.error);
    }
}

TEST(Settings, AMissingFileIsAnErrorOnlyWhenNamed) {
    // With false the missing file counts as an empty one; with true it is an error. That error
    // belongs to no line, so its message has the path and the system's reason without a number.
    EXPECT_EQ(ReadSettingsFile("/nonexistent/talven.conf", false, Sections).error, "");
    const SettingsRead named = ReadSettingsFile("/nonexistent/talven.conf", true, Sections);
    EXPECT_EQ(SettingsErrorMessage("/nonexistent/talven.conf", named),
              "/nonexistent/talven.conf: No such file or directory");
}

}  // namespace
}  // namespace talven
