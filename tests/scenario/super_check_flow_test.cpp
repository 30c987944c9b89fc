// The call check with a super check partial file, met by keys: the file's calls and the
// calls one off after the station list's, "?" for a character not copied, a worked call
// light red in every group, the start-up's notice of lines left out, and Debian's own
// MASTER.SCP.
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "logfile/super_check_file.h"
#include "scenario/operator_keys.h"
#include "screen/call_check.h"

namespace talven::testing {
namespace {

constexpr int ListX = 59;
const std::string LogName = "Q1ABC.all";
// Sorted, the list reads K7Q1B, Q1ABD, Q1XYZ, Q2DEF, W3AB.
constexpr std::string_view StationList = "Q2DEF\r\nQ1XYZ\r\nK7Q1B\r\nQ1ABD\r\nW3AB\r\n";
// Where Debian's hamradio-files puts the contesters' file.
const std::string DebianFile = "/usr/share/hamradio-files/MASTER.SCP";

// The calls in the side panel, column by column, each with the colour of its first
// character.
struct Shown {
    std::string call;
    int colour;
    bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Shown& s) { return out << s.call << "/" << s.colour; }

std::vector<Shown> PanelCalls(const Scenario& sc) {
    std::vector<Shown> calls;
    for (int x : {ListX, ListX + 12})
        for (int y = 2; y <= 20; ++y)
            if (std::string slot = WithoutTrailingBlanks(sc.Row(y, x, x + 9)); !slot.empty())
                calls.push_back({slot, sc.TextColourAt(x, y)});
    return calls;
}

SuperCheckCalls FileOf(std::string_view text) {
    SuperCheckCalls calls = ParseSuperCheck(text);
    calls.path = "/somewhere/MASTER.SCP";
    return calls;
}

struct SuperCheckFlow : ::testing::Test {
    SuperCheckFlow() {
        sc.WriteFile("Talven.lst", StationList);
        sc.st().contest.SuperCheck = FileOf("Q1XYA\nQ1ABD\nQ1XY\nZQ1X\nQ1XXYZ\nW3ABC\n");
        sc.StartUp("Q1ABC", "0001");
        // A first QSO takes the tour banner down and marks Q1XYZ worked on 1.8.
        LogByKeys(sc, "Q1XYZ", "11");
    }
    Scenario sc;
};

TEST_F(SuperCheckFlow, TheFileAndTheCallsOneOffFollowTheStationList) {
    sc.con.Type("Q1X").Do([&] {
        // The station list's first, unchanged; then the file's, those beginning with the
        // typed call first; no call is one off that the groups above did not show.
        EXPECT_EQ(PanelCalls(sc), (std::vector<Shown>{{"Q1XYZ", LightRed},
                                                      {"Q1XYA", FileMatchColour},
                                                      {"Q1XY", FileMatchColour},
                                                      {"Q1XXYZ", FileMatchColour},
                                                      {"ZQ1X", FileMatchColour}}));
    });
    sc.con.Type("YB").Do([&] {
        // Q1XYB is on neither list: the calls one off it, the worked one light red.
        EXPECT_EQ(PanelCalls(sc),
                  (std::vector<Shown>{{"Q1XYZ", LightRed}, {"Q1XYA", OneOffColour}, {"Q1XY", OneOffColour}}));
        EXPECT_EQ(sc.TextColourAt(ListX + 4, 2), OffCharacterColour);
        EXPECT_EQ(sc.TextColourAt(ListX + 4, 3), OffCharacterColour);
        // The dropped last character: the one before the gap is marked.
        EXPECT_EQ(sc.TextColourAt(ListX + 3, 4), OffCharacterColour);
        for (int x = ListX; x < ListX + 3; ++x) {
            EXPECT_EQ(sc.TextColourAt(x, 2), LightRed) << x;
            EXPECT_EQ(sc.TextColourAt(x, 3), OneOffColour) << x;
            EXPECT_EQ(sc.TextColourAt(x, 4), OneOffColour) << x;
        }
        EXPECT_TRUE(AlertAreaBlank(sc));
    });
    sc.con.Key(EscCode).Type("Q9ZZZ").Do([&] { EXPECT_TRUE(SidePanelBlank(sc)); });
    sc.con.Key(EscCode);
    sc.Run();
}

TEST_F(SuperCheckFlow, AQuestionMarkStandsForACharacterAndIsLoggedAsTyped) {
    sc.con.Type("Q1?YZ").Do([&] {
        EXPECT_EQ(PanelCalls(sc),
                  (std::vector<Shown>{
                      {"Q1XYZ", LightRed}, {"Q1XYA", OneOffColour}, {"Q1XY", OneOffColour}, {"Q1XXYZ", OneOffColour}}));
        // No call is the typed one: no duplicate.
        EXPECT_TRUE(AlertAreaBlank(sc));
    });
    sc.con.Key(TabCode).Type("22").Key(EnterCode);
    sc.Run();
    const std::vector<std::string> lines = QsoLines(sc.ReadFile(LogName));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(LogCallAt, 9), Call9("Q1?YZ"));
}

TEST_F(SuperCheckFlow, TheExactWorkedCallIsStillTheDuplicate) {
    sc.con.Type("Q1XYZ").Do([&] {
        EXPECT_EQ(sc.Row(2, ListX, ListX + 8), Call9("Q1XYZ"));
        EXPECT_EQ(sc.Row(3, 58, 80), "Mc  UT     Sent  Rcvd  ");
        EXPECT_EQ(sc.Row(StatusLineRow, 48, 53), " DUPE ");
        // Below the earlier QSO, not under it, the calls one off it.
        EXPECT_EQ(sc.Row(5, ListX, ListX + 9), "Q1XYA     ");
        EXPECT_EQ(sc.TextColourAt(ListX + 4, 5), OffCharacterColour);
    });
    sc.Run();
}

TEST(SuperCheckStartUp, LinesLeftOutAreSaidUnderTheStationLists) {
    Scenario sc;
    sc.WriteFile("Talven.lst", "Q1\x1bXYZ\r\nQ9XYZ\r\n");
    sc.st().contest.SuperCheck = FileOf(
        "# calls\nK1\x01"
        "ABC\nW1XYZ\nK1-AB\n");
    std::string listRow, fileRow;
    int fileColour = -1, fileBack = -1;
    sc.con.Type(" ").Type("Q1ABC").Key(EnterCode).Type(" ").Do([&] {
        listRow = sc.Row(12);
        fileRow = sc.Row(13);
        fileColour = sc.TextColourAt(10, 13);
        fileBack = sc.BackColourAt(10, 13);
    });
    sc.con.Key(EscCode).Type("0001").Key(EnterCode);
    sc.Run();
    EXPECT_EQ(listRow, Fitted(std::string(9, ' ') + "Talven.lst: 1 entry left out, with a character no call has", 80));
    EXPECT_EQ(fileRow, Fitted(std::string(9, ' ') + "MASTER.SCP: 2 lines left out, with a character no call has", 80));
    EXPECT_EQ(fileColour, Yellow);
    EXPECT_EQ(fileBack, Black);
}

// The contesters' file as Debian ships it: a partial lists its calls, and a call one
// character off a well-known contester shows him.
TEST(DebianSuperCheckFile, PartialsAndCallsOneOff) {
    SuperCheckCalls file;
    ASSERT_EQ(ReadSuperCheckFile(DebianFile, file), "")
        << DebianFile << " is needed: apt install hamradio-files (tools/debian-packages)";
    ASSERT_GT(file.Count(), 50000u);
    // Every call of the file beginning with K1A, in its order, found without the reader.
    std::vector<std::string> k1a;
    {
        std::ifstream in(DebianFile);
        for (std::string line; std::getline(in, line);)
            if (line.starts_with("K1A")) k1a.push_back(line);
    }
    ASSERT_GE(k1a.size(), 10u);

    Scenario sc;
    sc.st().contest.SuperCheck = std::move(file);
    sc.StartUp("Q1ABC", "0001");
    sc.con.Type("K1A").Do([&] {
        const std::vector<Shown> shown = PanelCalls(sc);
        ASSERT_GE(shown.size(), k1a.size());
        for (std::size_t i = 0; i < k1a.size(); ++i) EXPECT_EQ(shown[i], (Shown{k1a[i], FileMatchColour})) << i;
    });
    sc.con.Key(EscCode).Type("W3LPX").Do([&] {
        const std::vector<Shown> shown = PanelCalls(sc);
        int row = -1;
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (shown[i].call == "W3LPL") row = 2 + static_cast<int>(i);
        ASSERT_GE(row, 2) << "W3LPL is not shown one off W3LPX";
        EXPECT_EQ(sc.TextColourAt(ListX, row), OneOffColour);
        EXPECT_EQ(sc.TextColourAt(ListX + 4, row), OffCharacterColour);
    });
    sc.Run();
}

}  // namespace
}  // namespace talven::testing
