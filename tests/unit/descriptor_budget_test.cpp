// The descriptors a run may need: the station's connections counted, and the start's
// message when the system's limit is below what the run needs.
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/descriptor_budget.h"
#include "app/settings_sections.h"

namespace talven {
namespace {

TEST(DescriptorBudget, EachConnectionOfTheStationCountsOnce) {
    StationSettings cases[6];
    // Expected connections by case: none configured, radio alone, radio with the keyer sharing its
    // connection, radio and keyer apart, keyer on a serial device, and a network keyer plus
    // sixteen broadcast addresses, 1 + 16 = 17.
    int expected[6] = {0, 1, 1, 2, 1, 17};
    SetRigAddress(cases[1], "127.0.0.1:4532");
    SetRigAddress(cases[2], "127.0.0.1:4532");
    SetKeyerAddress(cases[2], "rig");  // through the radio's connection
    SetRigAddress(cases[3], "127.0.0.1:4532");
    SetKeyerAddress(cases[3], "127.0.0.1:6789");
    SetKeyerAddress(cases[4], "/dev/ttyUSB0");
    SetKeyerAddress(cases[5], "127.0.0.1:6789");
    std::string sixteen;
    // Ports 12060 to 12075 give sixteen addresses; the blank after the last one adds no
    // seventeenth.
    for (int port = 12060; port < 12076; ++port) sixteen += "127.0.0.1:" + std::to_string(port) + " ";
    // An assertion, since the count of 17 below holds only if the whole list was taken.
    ASSERT_EQ(SetBroadcastAddresses(cases[5], sixteen), "");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(StationDescriptors(cases[i]), expected[i]) << i;
    // A practice reaches none of them, and opens its sound instead.
    EXPECT_EQ(DescriptorsNeeded(cases[5], false, 5), 5 + kRunDescriptors + 17);
    EXPECT_EQ(DescriptorsNeeded(cases[5], true, 5), 5 + kRunDescriptors + kSoundDescriptors);
}

TEST(DescriptorBudget, ALimitBelowTheNeedSaysWhichLimitToRaise) {
    EXPECT_EQ(DescriptorLimitProblem(27, 20),
              "the limit of open files (ulimit -n) is 20, and this run may need 27 at once: raise it to at least 27");
    // A limit equal to the need is enough, so 27 against 27 gives no message.
    EXPECT_EQ(DescriptorLimitProblem(27, 27), "");
    EXPECT_EQ(DescriptorLimitProblem(27, -1), "");  // no limit
}

TEST(DescriptorBudget, SixteenBroadcastAddressesAreTakenSeventeenRefusedWithTheLine) {
    std::string addresses;
    for (int port = 12060; port < 12076; ++port) addresses += "127.0.0.1:" + std::to_string(port) + ",";
    // Sixteen addresses pass even with the comma left after the last, which the next address then
    // follows.
    EXPECT_EQ(ParseSettings("[broadcast]\naddress = " + addresses + "\n", SettingSections()).error, "");
    addresses += "127.0.0.1:12076";
    const SettingsRead read =
        ParseSettings("# the station\n[broadcast]\naddress = " + addresses + "\n", SettingSections());
    EXPECT_EQ(SettingsErrorMessage("talven.conf", read),
              "talven.conf:3: bad value for address: 17 addresses, at most 16 are taken");
    CommandLine line;
    line.broadcast = addresses;
    // The same list given as an option meets the same limit, but the message quotes the option and
    // its value instead of a file and line.
    EXPECT_EQ(StationSettingsOf(StationSettings{}, line).optionError,
              "--broadcast " + addresses + ": 17 addresses, at most 16 are taken");
}

}  // namespace
}  // namespace talven
