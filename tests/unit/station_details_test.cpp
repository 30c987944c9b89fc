// The checks of the station's details against the values a Cabrillo header may carry.
#include <gtest/gtest.h>

#include "logfile/station_details.h"

namespace talven {
namespace {

using Check = std::string (*)(std::string_view);

TEST(StationDetailsCheck, CategoriesTakeExactlyTheCabrilloValues) {
    // The refused values are near misses: another letter case, a trailing space, a cut-off value
    // such as ROVER-, and a value that belongs to a different category, such as QRP for the
    // station. The empty string passes the power check, so a detail left blank is no error there.
    const struct {
        Check check;
        const char* value;
        // Compared with whether the check returned an empty string, which is how these checks say
        // yes.
        bool valid;
        // clang-format off
    } cases[] = {
        {CheckPowerCategory, "HIGH", true},          {CheckPowerCategory, "LOW", true},
        {CheckPowerCategory, "QRP", true},           {CheckPowerCategory, "", true},
        {CheckPowerCategory, "low", false},          {CheckPowerCategory, "MEDIUM", false},
        {CheckPowerCategory, "LOW ", false},         {CheckStationCategory, "FIXED", true},
        {CheckStationCategory, "MOBILE", true},      {CheckStationCategory, "PORTABLE", true},
        {CheckStationCategory, "ROVER", true},       {CheckStationCategory, "ROVER-LIMITED", true},
        {CheckStationCategory, "ROVER-UNLIMITED", true}, {CheckStationCategory, "EXPEDITION", true},
        {CheckStationCategory, "HQ", true},          {CheckStationCategory, "SCHOOL", true},
        {CheckStationCategory, "EXPLORER", true},    {CheckStationCategory, "DISTRIBUTED", true},
        {CheckStationCategory, "ROVER-", false},     {CheckStationCategory, "QRP", false},
        {CheckTransmitterCategory, "ONE", true},     {CheckTransmitterCategory, "TWO", true},
        {CheckTransmitterCategory, "LIMITED", true}, {CheckTransmitterCategory, "UNLIMITED", true},
        {CheckTransmitterCategory, "SWL", true},     {CheckTransmitterCategory, "THREE", false},
        {CheckAssistedCategory, "ASSISTED", true},   {CheckAssistedCategory, "NON-ASSISTED", true},
        {CheckAssistedCategory, "NONASSISTED", false}, {CheckAssistedCategory, "ONE", false},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(c.check(c.value).empty(), c.valid) << c.value;
}

TEST(StationDetailsCheck, AReasonNamesTheValueTheTagAndWhatItTakes) {
    // The whole text is compared, so changing the accepted values or their order in the list means
    // changing these strings too.
    EXPECT_EQ(CheckPowerCategory("MEDIUM"), "\"MEDIUM\" is no CATEGORY-POWER value; it takes one of HIGH, LOW, QRP");
    EXPECT_EQ(CheckAssistedCategory("YES"),
              "\"YES\" is no CATEGORY-ASSISTED value; it takes one of ASSISTED, NON-ASSISTED");
}

// A control byte in a value would end or garble its header line.
TEST(StationDetailsCheck, FreeTextsAndTheAddress) {
    // Bytes above 0x7F pass, as the two bytes of the é in the third text show, while DEL at 0x7F
    // is refused along with the newline and the tab. A check that refused everything outside
    // printable ASCII would fail here.
    const struct {
        const char* value;
        bool valid;
    } texts[] = {{"", true},
                 {"Ann O'Operator, Q1ABC", true},
                 {"caf\xc3\xa9", true},
                 {"two\nlines", false},
                 {"tab\there", false},
                 {"del\x7f", false}};
    for (const auto& c : texts) EXPECT_EQ(CheckHeaderText(c.value).empty(), c.valid) << c.value;

    // An address with no lines at all is accepted, like an empty text.
    EXPECT_EQ(CheckAddress({}), "");
    // Four lines are the limit and still pass; the fifth, in the next check, is refused with the
    // count in the reason.
    EXPECT_EQ(CheckAddress({"1", "2", "3", "4"}), "");
    EXPECT_EQ(CheckAddress({"1", "2", "3", "4", "5"}), "has 5 lines; the address takes at most 4");
    EXPECT_EQ(CheckAddress({"1", "two\rlines"}), "line 2 holds a control character, which would break the header line");
}

}  // namespace
}  // namespace talven
