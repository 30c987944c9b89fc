// The super check partial file: what its reader takes and leaves out, the calls the call
// check finds in it and one character off, and how the side panel shows them.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "core/call_check.h"
#include "logfile/super_check_file.h"
#include "model/call_check.h"
#include "screen/call_check.h"
#include "support/temp_folder.h"
#include "unit/entry_line_fixture.h"

namespace talven::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> CallsOf(const SuperCheckCalls& calls) {
    std::vector<std::string> list;
    for (std::size_t i = 0; i < calls.Count(); ++i) list.emplace_back(calls.Call(i));
    return list;
}

TEST(SuperCheckReader, TakesCallsAndLeavesOutTheRest) {
    const struct {
        std::string text;
        std::vector<std::string> calls;
        int leftOut;
    } cases[] = {
        {"\xEF\xBB\xBFK1ABC\n", {"K1ABC"}, 0},
        {"K1ABC\n\xEF\xBB\xBFW1XYZ\n", {"K1ABC"}, 1},  // a byte-order mark only opens the file
        {"#\n# Release 2023.05.02.00\n!!Order,1,1\nK1ABC\n#K9ZZZ\n", {"K1ABC"}, 0},
        {"K1ABC\r\nW1XYZ\r\n", {"K1ABC", "W1XYZ"}, 0},
        {"K1ABC\rW1XYZ", {"K1ABC", "W1XYZ"}, 0},
        {"k1abc\nDl/pa3x\n", {"K1ABC", "DL/PA3X"}, 0},
        {"K1\x01"
         "ABC\nW1XYZ\nK1 ABC\nK1-AB\nK1!!\n",
         {"W1XYZ"},
         4},
        {"DL\xC3\x9CX\nQ1\x9B"
         "X\nQ1\x1B[2J\n",
         {},
         3},
        {"K1ABC\nk1abc\nW1XYZ\nK1ABC\n", {"K1ABC", "W1XYZ"}, 0},
        {"\n\n  K1ABC \n\t\nW1XYZ\t\r\n", {"K1ABC", "W1XYZ"}, 0},
        {"", {}, 0},
        {"\xEF\xBB\xBF", {}, 0},
    };
    for (const auto& c : cases) {
        const SuperCheckCalls calls = ParseSuperCheck(c.text);
        EXPECT_EQ(CallsOf(calls), c.calls) << c.text;
        EXPECT_EQ(calls.linesLeftOut, c.leftOut) << c.text;
    }
}

TEST(SuperCheckReader, ReadsARegularFileOfSensibleSizeOnly) {
    const support::TempFolder folder("talven-scp");
    const std::string good = folder.File("MASTER.SCP"), empty = folder.File("empty.scp"),
                      fifo = folder.File("fifo.scp"), big = folder.File("big.scp");
    std::ofstream(good) << "# calls\r\nK1ABC\r\nW1XYZ\r\n";
    std::ofstream{empty};
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::ofstream(big) << "K1ABC\n";
    fs::resize_file(big, SuperCheckSizeLimit + 1);  // sparse: as large as it says
    const struct {
        std::string path;
        std::string reason;
        std::vector<std::string> calls;
    } cases[] = {
        {good, "", {"K1ABC", "W1XYZ"}},
        {empty, "", {}},
        {fifo, "not a regular file", {}},
        {folder.path(), "not a regular file", {}},
        {"/dev/zero", "not a regular file", {}},
        {big, "larger than 8 MB", {}},
        {folder.File("missing.scp"), "No such file or directory", {}},
    };
    for (const auto& c : cases) {
        SuperCheckCalls calls;
        EXPECT_EQ(ReadSuperCheckFile(c.path, calls), c.reason) << c.path;
        EXPECT_EQ(CallsOf(calls), c.calls) << c.path;
        // A file read is one the call check uses, even with no call in it.
        EXPECT_EQ(calls.Configured(), c.reason.empty()) << c.path;
    }
}

// The stations K1ABC, K1ABD (worked on the current band) and W1XYZ, and a file that holds
// K1ABC too.
struct SuperCheckFixture : EntryLineFixture {
    SuperCheckFixture() {
        AddStation("K1ABC");
        AddStation("K1ABD");
        AddStation("W1XYZ");
        MarkWorked(2, 1);
        st.contest.CurrentBand = 1;
        UseFile("N1ABC\nK1ABC\nK1ABCD\nK1AXBC\nW1XY\nK1AB\nK1ABE\nXK1AB\nDL1ABC\n");
    }
    void UseFile(std::string_view text) {
        st.contest.SuperCheck = ParseSuperCheck(text);
        st.contest.SuperCheck.path = "test.scp";
    }
    std::vector<std::string> Stations() const {
        const CallMatches matches = MatchingStations(st);
        std::vector<std::string> calls;
        for (int k = 0; k < matches.count; ++k)
            calls.push_back(
                WithoutTrailingBlanks(st.contest.StationTable[matches.station[static_cast<std::size_t>(k)]].Sub(1, 8)));
        return calls;
    }
    // Each call as "=CALL" (the file's match) or "~CALL@place" (one off), "!" when worked.
    std::vector<std::string> FileCalls(int room = CallMatchCapacity) const {
        std::vector<std::string> calls;
        for (const PanelCall& c : SuperCheckMatches(st, room)) {
            std::string shown = (c.group == CallGroup::FileMatch ? "=" : "~") + std::string(c.call);
            if (c.odd >= 0) shown += "@" + std::to_string(c.odd);
            if (c.worked) shown += "!";
            calls.push_back(shown);
        }
        return calls;
    }
};

using Calls = std::vector<std::string>;

TEST_F(SuperCheckFixture, FindsTheFilesMatchesThenTheCallsOneOff) {
    const struct {
        std::string typed;
        Calls stations, fileCalls;
    } cases[] = {
        // A call on both lists is the station's; one changed (K1ABD, N1ABC, K1ABE), one
        // added (K1AXBC) and one dropped (K1AB, the last character marked) are one off.
        {"K1ABC", {"K1ABC"}, {"=K1ABCD", "~K1ABD@4!", "~N1ABC@0", "~K1AXBC@3", "~K1AB@3", "~K1ABE@4"}},
        // "?" at each place, in the station list's matches too.
        {"?1ABC", {"K1ABC"}, {"=N1ABC", "=K1ABCD", "=DL1ABC", "~K1ABD@4!", "~K1AXBC@3", "~K1AB@3", "~K1ABE@4"}},
        {"K?ABC", {"K1ABC"}, {"=K1ABCD", "~K1ABD@4!", "~N1ABC@0", "~K1AXBC@3", "~K1AB@3", "~K1ABE@4"}},
        {"K1?BC", {"K1ABC"}, {"=K1ABCD", "~K1ABD@4!", "~N1ABC@0", "~K1AXBC@3", "~K1AB@3", "~K1ABE@4"}},
        {"K1A?C", {"K1ABC"}, {"=K1ABCD", "~K1ABD@4!", "~N1ABC@0", "~K1AXBC@4", "~K1AB@3", "~K1ABE@4"}},
        {"K1AB?", {"K1ABC", "K1ABD"}, {"=K1ABCD", "=K1ABE", "~N1ABC@0", "~K1AXBC@3", "~K1AB@3"}},
        // Those beginning with the typed call first, then the rest, each in the file's order.
        {"K1A", {"K1ABC", "K1ABD"}, {"=K1ABCD", "=K1AXBC", "=K1AB", "=K1ABE", "=XK1AB"}},
        // Two characters: no call is one off yet.
        {"1A", {"K1ABC", "K1ABD"}, {"=N1ABC", "=K1ABCD", "=K1AXBC", "=K1AB", "=K1ABE", "=XK1AB", "=DL1ABC"}},
        // A call one off only the station list's, and one one off the file's alone.
        {"W1XZ", {}, {"~W1XYZ@3", "~W1XY@3"}},
        // On neither list and nothing near: nothing at all.
        {"Q9ZZZ", {}, {}},
    };
    for (const auto& c : cases) {
        TypeCall(c.typed);
        EXPECT_EQ(Stations(), c.stations) << c.typed;
        EXPECT_EQ(FileCalls(), c.fileCalls) << c.typed;
    }
    // The room the stations leave is all the file's calls get.
    TypeCall("K1ABC");
    EXPECT_EQ(FileCalls(2), (Calls{"=K1ABCD", "~K1ABD@4!"}));
    EXPECT_EQ(FileCalls(0), Calls{});
}

TEST_F(SuperCheckFixture, WithoutAFileAQuestionMarkIsJustACharacter) {
    st.contest.SuperCheck = SuperCheckCalls{};
    TypeCall("K1?BC");
    EXPECT_EQ(Stations(), Calls{});
    EXPECT_EQ(FileCalls(), Calls{});
    TypeCall("K1ABC");
    EXPECT_EQ(FileCalls(), Calls{});
}

// The indexes find every call one off that a scan of the whole file finds, in its order.
TEST_F(SuperCheckFixture, TheIndexesFindWhatAScanFinds) {
    // Calls of few letters and digits, so that many are one off each other.
    std::string file;
    std::vector<std::string> calls;
    std::uint32_t seed = 7;
    for (int i = 0; i < 3000; ++i) {
        std::string call;
        const int length = 3 + static_cast<int>((seed = seed * 1103515245U + 12345U) >> 16) % 4;
        for (int k = 0; k < length; ++k) call += "AB1K"[((seed = seed * 1103515245U + 12345U) >> 16) % 4];
        file += call + "\n";
    }
    UseFile(file);
    const SuperCheckCalls& scp = st.contest.SuperCheck;
    for (const std::string typed : {"K1A", "AB1K", "KA1BA", "K1?B", "BBB", "A1BKA1", "1KKA"}) {
        TypeCall(typed);
        std::vector<std::string> scanned;
        for (std::size_t i = 0; i < scp.Count(); ++i) {
            const std::string_view call = scp.Call(i);
            if (OneOffPlace(typed, call) >= 0 && FindTypedCall(typed, call) == std::string_view::npos &&
                call != "K1ABC" && call != "K1ABD" && call != "W1XYZ")
                scanned.push_back("~" + std::string(call) + "@" + std::to_string(OneOffPlace(typed, call)));
        }
        std::vector<std::string> found;
        // The stations of the fixture, one off or not, are left out of both.
        for (const std::string& c : FileCalls(100000)) {
            const std::string call = c.substr(1, c.find('@') - 1);
            if (c.starts_with("~") && call != "K1ABC" && call != "K1ABD" && call != "W1XYZ") found.push_back(c);
        }
        EXPECT_EQ(found, scanned) << typed;
        EXPECT_FALSE(scanned.empty()) << typed;
    }
}

// The stations one off the typed call are every one a scan with OneOffPlace finds, in the
// table's order, for calls of every length the table holds, typed calls of seven, eight and
// nine characters, and "?".
TEST_F(SuperCheckFixture, TheStationsOneOffAreWhatAScanFinds) {
    std::set<std::string> calls;
    std::uint32_t seed = 3;
    while (calls.size() < 1500) {
        std::string call;
        const int length = 1 + static_cast<int>((seed = seed * 1103515245U + 12345U) >> 16) % 8;
        for (int k = 0; k < length; ++k) call += "AB1/"[((seed = seed * 1103515245U + 12345U) >> 16) % 4];
        calls.insert(call);
    }
    // Near the long typed calls, which few random calls are: one changed, added or dropped.
    for (const char* near :
         {"AB1/BB1B", "AB1BA1B", "A1B/1ABA", "1B/1AB/A", "AAAAAAAA", "AAABAAA", "AAAAAA", "/1/1/1/B", "/1/11/1"})
        calls.insert(near);
    st.contest.StationCount = 0;
    for (const std::string& call : calls) AddStation(call);
    UseFile("");
    for (const std::string typed :
         {"AB1", "A/B1", "BA11A", "1AB/BA", "AB1/BA1", "AB1/BA1B", "A1B/1AB/A", "A?1B", "B/B", "AAAAAAA", "/1/1/1/1"}) {
        TypeCall(typed);
        std::vector<std::string> scanned;
        for (int j = 1; j <= st.contest.StationCount; ++j) {
            const std::string call = WithoutTrailingBlanks(st.contest.StationTable[j].Sub(1, 8));
            if (const int odd = OneOffPlace(typed, call); odd >= 0 && FindTypedCall(typed, call) == std::string::npos)
                scanned.push_back("~" + call + "@" + std::to_string(odd));
        }
        EXPECT_EQ(FileCalls(100000), scanned) << typed;
        EXPECT_FALSE(scanned.empty()) << typed;
    }
}

TEST(SuperCheckPairs, EachPairListsTheCallsHoldingItInTheFilesOrder) {
    // Calls of a few symbols, with pairs repeated inside a call, and gaps between calls
    // holding a pair long enough to take more than one byte.
    SuperCheckCalls scp;
    std::uint32_t seed = 11;
    for (int i = 0; i < 40000; ++i) {
        std::string call;
        const int length = 1 + static_cast<int>((seed = seed * 1103515245U + 12345U) >> 16) % 8;
        for (int k = 0; k < length; ++k) call += "AZ09/Q"[((seed = seed * 1103515245U + 12345U) >> 16) % 6];
        if (i % 20000 == 7) call = "XW";  // a pair only two calls far apart hold
        scp.Append(call + std::to_string(i));
    }
    scp.Finish();
    for (const std::string pair : {"AZ", "ZZ", "09", "/Q", "Q/", "9A", "XW", "W7", "00", "JJ"}) {
        std::vector<std::uint32_t> scanned;
        for (std::uint32_t i = 0; i < scp.Count(); ++i)
            if (scp.Call(i).find(pair) != std::string_view::npos) scanned.push_back(i);
        std::vector<std::uint32_t> listed;
        scp.ForCallsWithPairs(SuperCheckCalls::Pair(pair[0], pair[1]), SuperCheckCalls::NoPair, [&](std::uint32_t i) {
            listed.push_back(i);
            return true;
        });
        EXPECT_EQ(listed, scanned) << pair;
        EXPECT_EQ(scp.CallsWithPair(SuperCheckCalls::Pair(pair[0], pair[1])), scanned.size()) << pair;
    }
    // Two pairs: the calls holding both, the second's list walked beside the first's.
    for (const auto& [one, two] : std::vector<std::pair<std::string, std::string>>{
             {"AZ", "09"}, {"XW", "W7"}, {"ZZ", "AZ"}, {"9A", "Q/"}, {"AZ", "JJ"}}) {
        std::vector<std::uint32_t> scanned;
        for (std::uint32_t i = 0; i < scp.Count(); ++i)
            if (scp.Call(i).find(one) != std::string_view::npos && scp.Call(i).find(two) != std::string_view::npos)
                scanned.push_back(i);
        std::vector<std::uint32_t> listed;
        scp.ForCallsWithPairs(SuperCheckCalls::Pair(one[0], one[1]), SuperCheckCalls::Pair(two[0], two[1]),
                              [&](std::uint32_t i) {
                                  listed.push_back(i);
                                  return true;
                              });
        EXPECT_EQ(listed, scanned) << one << " " << two;
    }
    // A list is left as soon as the caller has what it wants.
    std::size_t given = 0;
    scp.ForCallsWithPairs(SuperCheckCalls::Pair('A', 'Z'), SuperCheckCalls::NoPair,
                          [&](std::uint32_t) { return ++given < 3; });
    EXPECT_EQ(given, 3U);
}

TEST(OneOffPlace, ChangedAddedOrDroppedOnce) {
    const struct {
        std::string typed, call;
        int place;
    } cases[] = {
        {"K1ABC", "K1ABD", 4},    {"K1ABC", "X1ABC", 0},  {"K1ABC", "K1XBC", 2},  {"K1ABC", "K1ABC", -1},
        {"K1ABC", "K1AXY", -1},   {"K1ABC", "XK1ABC", 0}, {"K1ABC", "K1ABCX", 5}, {"K1ABC", "K1AXBC", 3},
        {"K1ABC", "1ABC", 0},     {"K1ABC", "K1AC", 3},   {"K1ABC", "K1AB", 3},   {"K1ABC", "K1A", -1},
        {"K1ABC", "K1ABCDE", -1}, {"K1AAB", "K1AB", 3},   {"K1?BC", "K1XYC", 3},  {"K1?BC", "K1XBD", 4},
        {"AB", "", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(OneOffPlace(c.typed, c.call), c.place) << c.typed << " " << c.call;
}

// Each slot of the side panel, cell by cell: the glyph, the colour, the blue ground.
struct PanelCell {
    int x, y;
    char glyph;
    int colour;
};

TEST_F(SuperCheckFixture, ThePanelShowsEachGroupInItsColours) {
    TypeCall("K1ABC");
    CheckPartialCall(con, st);
    const struct {
        int y;
        std::string call;
        int colour;
        int odd;  // the column of the character that is off; -1: none
    } rows[] = {
        {2, "K1ABC", LightGray, -1},   {3, "K1ABCD", FileMatchColour, -1}, {4, "K1ABD", LightRed, 4},
        {5, "N1ABC", OneOffColour, 0}, {6, "K1AXBC", OneOffColour, 3},     {7, "K1AB", OneOffColour, 3},
        {8, "K1ABE", OneOffColour, 4},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(Row(r.y, 59, 68), (r.call + std::string(10, ' ')).substr(0, 10)) << r.call;
        for (int k = 0; k < static_cast<int>(r.call.size()); ++k) {
            EXPECT_EQ(TextAt(59 + k, r.y), k == r.odd ? OffCharacterColour : r.colour) << r.call << " " << k;
            EXPECT_EQ(BackAt(59 + k, r.y), Blue) << r.call << " " << k;
        }
    }
    for (int y = 9; y <= 20; ++y) EXPECT_EQ(Row(y, 58, 80), std::string(23, ' ')) << "row " << y;
    EXPECT_EQ(Current(), BlueOnLightGray());
}

TEST_F(SuperCheckFixture, TheFilesCallsGoOnInTheSecondColumnAtTheCallFieldsWidth) {
    // Thirty-one calls holding "Q7": the panel goes on in its second column.
    std::string file;
    for (int i = 0; i < 29; ++i)
        file += "Q7A" + std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i) + "\n";
    file += "DL/Q7ABCD\nQ7ABCDEFGHIJ\n";
    UseFile(file);
    TypeCall("Q7");
    CheckPartialCall(con, st);
    EXPECT_EQ(Row(2, 59, 68), "Q7AA0     ");
    EXPECT_EQ(Row(20, 59, 68), "Q7AS18    ");
    EXPECT_EQ(Row(2, 71, 80), "Q7AT19    ");
    // Beginning with "Q7" first: the long one (cut to the call field's nine), then DL/Q7ABCD.
    EXPECT_EQ(Row(11, 71, 80), "Q7AC28    ");
    EXPECT_EQ(Row(12, 71, 80), "Q7ABCDEFG ");
    EXPECT_EQ(Row(13, 71, 80), "DL/Q7ABCD ");
    for (int x = 71; x <= 79; ++x) EXPECT_EQ(TextAt(x, 13), FileMatchColour) << x;
    EXPECT_EQ(Row(14, 70, 80), std::string(11, ' '));
}

}  // namespace
}  // namespace talven::testing
