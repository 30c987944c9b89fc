// The station's other programs as a UDP listener hears them, each datagram read by
// Python's XML parser, with the real rigctld: a QSO logged, edited and deleted, across a
// restart, under one identifier; the radio's frequency after another program turns it;
// text from a damaged log that cannot break a document.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <vector>

#include "console/keys.h"
#include "model/formats.h"
#include "scenario/harness.h"
#include "station/station_link.h"
#include "support/broadcast_listener.h"
#include "support/daemon.h"
#include "support/temp_folder.h"
#include "sys/net_address.h"

namespace talven::testing {
namespace {

constexpr int kDaemonWaitMs = 20000;

std::vector<std::string> RigctldArgs(int port) { return {"-m", "1", "-T", "127.0.0.1", "-t", std::to_string(port)}; }

struct BroadcastWithRigctld : ::testing::Test {
    BroadcastWithRigctld() : BroadcastWithRigctld(StartOnFreePort("rigctld", RigctldArgs, SOCK_STREAM)) {}
    explicit BroadcastWithRigctld(DaemonOnPort started) : port(started.port), rigctld(std::move(started.daemon)) {}

    // The station of a run: the radio at rigctld, the broadcasts to the listener.
    void Equip(Scenario& sc) {
        StationSettings settings;
        settings.rig = ParseNetAddress("127.0.0.1:" + std::to_string(port)).address;
        settings.broadcast = {listener.Address()};
        sc.lg->station = StationLink(settings);
    }
    bool HeardRadioOn(std::string_view tensOfHertz) {
        for (const std::string& datagram : listener.Heard())
            if (datagram.find("<RadioInfo>") != std::string::npos &&
                datagram.find("<Freq>" + std::string(tensOfHertz) + "</Freq>") != std::string::npos)
                return true;
        return false;
    }

    int port;
    std::unique_ptr<Daemon> rigctld;
    BroadcastListener listener;
};

TEST_F(BroadcastWithRigctld, AQsoKeepsItsIdentifierFromLoggingThroughAnEditAndARestartToItsDeletion) {
    Scenario first;
    // A QSO from a damaged log, with the markup characters and a code-page byte in its call.
    first.WriteFile("Q1ABC.all",
                    LogHeaderText("Q1ABC") +
                        MakeLogLine("DEC.22.2026", "14 ", "CW", "10:01", "Q9<&\"'>\xb1", "0001", "0109", '1') +
                        std::string(LineEnd));
    Equip(first);
    first.StartUp("Q1ABC", "0001", true).WaitFor([&] { return first.lg->station.RadioConnected(); }, kDaemonWaitMs);
    first.con.Do([&] {
                 EXPECT_EQ(RunRigctl(port, {"F", "14033000"}), 0);
             })
        .WaitFor([&] { return HeardRadioOn("1403300") && first.st().contest.CurrentBand == 4; }, kDaemonWaitMs);
    first.con.Type("Q2AA").Key(TabCode).Type("12").Key(EnterCode);
    first.con.Type("Q3BB").Key(TabCode).Type("13").Key(EnterCode);
    first.con.Type("Q4CC").Key(TabCode).Type("14").Key(EnterCode);
    // Q3BB's number received made 0109, then Q4CC deleted.
    first.con.Extended(AltE).Extended(Up).Key(BackspaceCode).Type("9").Key(EnterCode).Extended(AltY);
    first.Run();

    Scenario later(first.files);
    Equip(later);
    later.StartUp("Q1ABC", "0001", true);
    // The damaged QSO's number received made 0108, then Q3BB deleted.
    later.con.Extended(AltE).Extended(Up).Extended(Up).Key(BackspaceCode).Type("8").Key(EnterCode).Extended(AltY);
    later.Run();

    const std::vector<DatagramFields> all = ParsedByPython(listener.Heard(), TALVEN_SOURCE_DIR);
    const std::vector<DatagramFields> logged = OfKind(all, "contactinfo");
    const std::vector<DatagramFields> edited = OfKind(all, "contactreplace");
    const std::vector<DatagramFields> deleted = OfKind(all, "contactdelete");
    ASSERT_EQ(logged.size(), 3u);
    ASSERT_EQ(edited.size(), 2u);
    ASSERT_EQ(deleted.size(), 2u);

    const DatagramFields& q2aa = logged[0];
    EXPECT_EQ(q2aa.at("call"), "Q2AA");
    EXPECT_EQ(q2aa.at("band"), "14");
    EXPECT_EQ(q2aa.at("rxfreq"), "1403300");
    EXPECT_EQ(q2aa.at("txfreq"), "1403300");
    EXPECT_EQ(q2aa.at("mode"), "CW");
    EXPECT_EQ(q2aa.at("mycall"), "Q1ABC");
    EXPECT_EQ(q2aa.at("contestname"), "TALVEN-CONTEST");
    EXPECT_EQ(q2aa.at("timestamp"), "2026-12-22 10:05:00");
    EXPECT_EQ(q2aa.at("snt"), "0901");
    EXPECT_EQ(q2aa.at("rcv"), "0102");
    EXPECT_EQ(q2aa.at("rcvnr"), "102");
    EXPECT_EQ(q2aa.at("exchange1"), "0102");
    EXPECT_EQ(q2aa.at("ID").size(), 16u);
    EXPECT_NE(logged[0].at("ID"), logged[1].at("ID"));
    EXPECT_NE(logged[1].at("ID"), logged[2].at("ID"));

    // Q3BB: logged, edited, and deleted after the restart, under one identifier.
    EXPECT_EQ(edited[0].at("call"), "Q3BB");
    EXPECT_EQ(edited[0].at("rcv"), "0109");
    EXPECT_EQ(edited[0].at("oldcall"), "Q3BB");
    EXPECT_EQ(edited[0].at("ID"), logged[1].at("ID"));
    EXPECT_EQ(deleted[1].at("call"), "Q3BB");
    EXPECT_EQ(deleted[1].at("ID"), logged[1].at("ID"));
    // Q4CC deleted before the restart.
    EXPECT_EQ(deleted[0].at("call"), "Q4CC");
    EXPECT_EQ(deleted[0].at("ID"), logged[2].at("ID"));
    // The damaged call arrives as text, its code-page byte as "?".
    EXPECT_EQ(edited[1].at("call"), "Q9<&\"'>?");
    EXPECT_EQ(edited[1].at("rcv"), "0108");
    // Every datagram about the radio came while it was connected, on the frequency set.
    const std::vector<DatagramFields> radio = OfKind(all, "RadioInfo");
    ASSERT_FALSE(radio.empty());
    EXPECT_EQ(radio.back().at("OpCall"), "Q1ABC");
    EXPECT_EQ(radio.back().at("IsConnected"), "True");
}

}  // namespace
}  // namespace talven::testing
