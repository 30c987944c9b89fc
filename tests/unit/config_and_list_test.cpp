// The configuration file and the station list, read and written in a folder in memory,
// and on the disk for what only a disk does.
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <vector>

#include "logfile/config.h"
#include "logfile/station_list.h"
#include "model/call_suffix.h"
#include "scenario/harness.h"

namespace talven::testing {
namespace {

// Every test gets a fresh state and an empty folder in memory, so a test that writes no file is
// one in which the file is missing.
class FolderTest : public ::testing::Test {
protected:
    void Write(const std::string& name, std::string_view content) { dir.Write(name, std::string(content)); }
    std::string Read(const std::string& name) { return dir.Read(name); }
    ContestState& st() { return *state; }

    std::unique_ptr<ContestState> state = std::make_unique<ContestState>();
    MemoryFolder dir;
};

using ConfigTest = FolderTest;

// The file's mode and a directory in its way are the disk's.
class ConfigFileOnDisk : public ::testing::Test {
protected:
    std::string Read(const std::string& name) { return sc.ReadFile(name); }
    ContestState& st() { return sc.st(); }
    Logger& lg() { return *sc.lg; }

    // The run's files lie in a real folder here, which lets the tests use stat and mkdir on them
    // and hand them to a second Scenario.
    Scenario sc{RunFiles::OnDisk()};
};

TEST_F(ConfigTest, LinesGiveOwnCallAndBandIndex) {
    struct Case {
        std::string content;
        std::string ownCall;
        int band;  // 5 when the band is left as it was
    };
    // Nine characters of the call are kept, so Q1ABCDEFGHIJ gives Q1ABCDEFG. Of the second line
    // the leading digit counts: 3.5 gives 3, while 0, 7, a letter or an empty line leave the band
    // alone. A bare line feed ends a line too, the last line needs no end, and a third or fourth
    // line does not alter the band.
    const Case cases[] = {
        {"Q1ABC\r\n", "Q1ABC", 5},
        {"Q1ABC\r\n3.5\r\n", "Q1ABC", 3},  // an index, not a frequency
        {"Q1ABC\r\n0\r\n", "Q1ABC", 5},
        {"Q1ABC\r\n7\r\n", "Q1ABC", 5},
        {"Q1ABC\r\nB\r\n", "Q1ABC", 5},
        {"Q1ABC\r\n\r\n", "Q1ABC", 5},
        {"Q1ABCDEFGHIJ\r\n6\r\n", "Q1ABCDEFG", 6},
        {"Q1ABC\n4", "Q1ABC", 4},
        {"Q1ABC\r\n2\r\n9999\r\n1\r\n", "Q1ABC", 2},
        {"", "", 5},
    };
    for (const Case& c : cases) {
        Write(ConfigFileName, c.content);
        // The cases share one state, so both values are set again each time. No case writes a 5,
        // so a band of 5 afterwards was not read from the file.
        st().contest.OwnCall = "";
        st().contest.CurrentBand = 5;
        ReadConfig(st(), dir);
        EXPECT_EQ(st().contest.OwnCall, c.ownCall) << c.content;
        EXPECT_EQ(st().contest.CurrentBand, c.band) << c.content;
    }
}

TEST_F(ConfigTest, MissingFileChangesNothing) {
    st().contest.OwnCall = "Q9ZZZ";
    ReadConfig(st(), dir);
    EXPECT_EQ(st().contest.OwnCall, "Q9ZZZ");
    // The band is not set in this test: 1 is what a fresh state holds.
    EXPECT_EQ(st().contest.CurrentBand, 1);
}

TEST_F(ConfigFileOnDisk, WrittenFileIsReadOnlyAndReadsBack) {
    st().contest.OwnCall = "Q1ABC/P";
    st().contest.CurrentBand = 4;
    st().contest.SentNumber = "1234";
    WriteConfig(lg().st, lg().dir);
    EXPECT_EQ(Read(ConfigFileName), "Q1ABC/P\r\n4\r\n1234\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(sc.FilePath(ConfigFileName).c_str(), &info), 0);
    // 0222 covers the write bits of owner, group and others; none of them may be set.
    EXPECT_EQ(info.st_mode & 0222, 0u);

    // Written again over the read-only file at the next quit.
    st().contest.CurrentBand = 6;
    st().contest.SentNumber = "0007";
    WriteConfig(lg().st, lg().dir);
    EXPECT_EQ(Read(ConfigFileName), "Q1ABC/P\r\n6\r\n0007\r\n");
    EXPECT_FALSE(sc.FileExists(std::string(ConfigFileName) + ".tmp"));

    // A second Scenario over the same files plays the next start of the program. It has its own
    // state, so the call and band can only have come from the file.
    Scenario next(sc.files);
    ReadConfig(next.lg->st, next.lg->dir);
    EXPECT_EQ(next.st().contest.OwnCall, "Q1ABC/P");
    EXPECT_EQ(next.st().contest.CurrentBand, 6);
}

TEST_F(ConfigFileOnDisk, FileThatCannotBeWrittenIsARunTimeError) {
    // A directory under the file's name makes the write fail even for a superuser, whom a missing
    // write permission would not stop.
    ASSERT_EQ(::mkdir(sc.FilePath(ConfigFileName).c_str(), 0755), 0);
    st().contest.OwnCall = "Q1ABC";
    // Caught by hand because the code and the message are both checked. FAIL leaves the test at
    // once, so a write that succeeds does not reach the check for a leftover temporary file.
    try {
        WriteConfig(lg().st, lg().dir);
        FAIL() << "no run-time error";
    } catch (const ProgramExit& end) {
        EXPECT_EQ(end.code, 101);
        EXPECT_EQ(end.message, "Runtime error 101: cannot write Talven.ini (Is a directory)");
    }
    EXPECT_FALSE(sc.FileExists(std::string(ConfigFileName) + ".tmp"));
}

TEST_F(ConfigFileOnDisk, FileThatCannotBeReadIsARunTimeError) {
    ASSERT_EQ(::mkdir(sc.FilePath(ConfigFileName).c_str(), 0755), 0);
    try {
        ReadConfig(lg().st, lg().dir);
        FAIL() << "no run-time error";
    } catch (const ProgramExit& end) {
        EXPECT_EQ(end.code, 5);
        EXPECT_EQ(end.message, "Runtime error 5: Talven.ini is not a regular file");
    }
}

using StationListTest = FolderTest;

// A table entry as it stands just after loading: the call from the first character, then blanks up
// to 14. Callers pass at most eight characters, which leaves the band marks behind the call blank.
std::string Entry(std::string_view call) {
    std::string entry(call);
    entry.resize(14, ' ');
    return entry;
}

TEST_F(StationListTest, LinesAreTakenAsWrittenAndSorted) {
    // The list mixes line ends: CR LF, LF alone and CR alone each end a line. The empty line
    // becomes a blank entry, Q2XYZ stays in twice, and Q1ABCDEFGH is cut to eight characters. The
    // leading blank of Q3LEAD is kept and sorts it before the Q calls, while lower case sorts
    // after them.
    Write(StationListFileName, "Q2XYZ\r\nQ1ABCDEFGH rest\r\n\r\nq1low\r\n Q3LEAD\r\nQ2XYZ\nQ2XY\rQ1ABC");
    LoadStationList(st(), dir);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {Entry(""), ""},       {Entry(" Q3LEAD"), ""},  {Entry("Q1ABC"), "ABC"}, {Entry("Q1ABCDEF"), "ABC"},
        {Entry("Q2XY"), "XY"}, {Entry("Q2XYZ"), "XYZ"}, {Entry("Q2XYZ"), "XYZ"}, {Entry("q1low"), ""},
    };
    ASSERT_EQ(st().contest.StationCount, expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The tables count from 1, the expected list from 0.
        EXPECT_EQ(st().contest.StationTable[i + 1], expected[i].first) << i;
        EXPECT_EQ(st().contest.SuffixTable[i + 1], expected[i].second) << i;
    }
}

// A byte-order mark opens the file, not the first call; an entry with a character no call
// has is left out and counted, and the entries around it are taken as ever.
TEST_F(StationListTest, AByteOrderMarkIsSkippedAndAnEntryNoCallCouldBeIsLeftOut) {
    // Just the first eight characters decide. The comma in "Q1ABC, Ann" is the sixth, so the entry
    // is left out; in "Q1ABC   ,Ann" it is the ninth and is cut off before it matters.
    const struct {
        std::string list;
        std::vector<std::string> calls;
        int leftOut;
    } cases[] = {
        {"\xEF\xBB\xBFQ1ABC\r\nQ2XYZ\r\n", {"Q1ABC", "Q2XYZ"}, 0},
        {"\xEF\xBB\xBF\r\nQ1ABC\r\n", {"", "Q1ABC"}, 0},
        {"Q1ABC\r\n\xEF\xBB\xBFQ2XYZ\r\n", {"Q1ABC"}, 1},  // only at the start of the file
        {"Q1\x1b[2J\r\nQ1\x7f\r\nQ1\bX\r\nQ2XYZ\r\n", {"Q2XYZ"}, 3},
        {"Q1\x9bX\r\nQ1\xc2\x9bX\r\nDL\xc3\x9cX\r\nQ3AAA\r\n", {"Q3AAA"}, 3},
        {"Q1ABC\tAnn\r\nQ1ABC, Ann\r\nQ1ABC-P\r\nQ1ABC   ,Ann\r\n", {"Q1ABC   "}, 3},
        {"q1low/p\r\n Q3LEAD\r\n", {" Q3LEAD", "q1low/p"}, 0},
    };
    for (const auto& c : cases) {
        Write(StationListFileName, c.list);
        // Only the station count is set back here. The count of entries left out is not, so the
        // last case, expecting 0 after one with 3, also shows that loading starts it afresh.
        st().contest.StationCount = 0;
        LoadStationList(st(), dir);
        EXPECT_EQ(st().contest.StationsLeftOut, c.leftOut) << c.list;
        ASSERT_EQ(st().contest.StationCount, c.calls.size()) << c.list;
        for (std::size_t i = 0; i < c.calls.size(); ++i)
            EXPECT_EQ(st().contest.StationTable[i + 1], Entry(c.calls[i])) << c.list << " " << i;
    }
    // A clean list read afresh counts nothing left out.
    Write(StationListFileName, "Q1ABC\r\n");
    st().contest.StationCount = 0;
    LoadStationList(st(), dir);
    EXPECT_EQ(st().contest.StationsLeftOut, 0);
}

TEST_F(StationListTest, AtMostTwoThousandEntries) {
    std::string list;
    // All numbers have six digits, so the order written is also the sorted order, and entry 2000
    // is C102000.
    for (int i = 1; i <= 2500; ++i) list += "C" + std::to_string(100000 + i) + "\r\n";
    Write(StationListFileName, list);
    LoadStationList(st(), dir);
    ASSERT_EQ(st().contest.StationCount, 2000);
    EXPECT_EQ(st().contest.StationTable[2000], Entry("C102000"));
}

TEST_F(StationListTest, MissingListGivesNoStation) {
    LoadStationList(st(), dir);
    EXPECT_EQ(st().contest.StationCount, 0);
}

// The order the list must come out in: neighbour exchanges, comparing bytes as 0-255.
std::vector<std::string> ExchangeSorted(std::vector<std::string> entries) {
    // Plain char may be signed, and byte C4 would then compare as -60, before every letter; the
    // cast makes it 196. If one text begins the other, the longer is the greater.
    auto greater = [](const std::string& a, const std::string& b) {
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) > static_cast<unsigned char>(b[i]);
        return a.size() > b.size();
    };
    const std::size_t n = entries.size();
    // Each pass runs from the end and carries the smallest remaining entry down to place i - 1.
    // With C, A, B the first pass gives A, C, B and the second A, B, C. Equal entries are not
    // exchanged.
    for (std::size_t i = 2; i <= n; ++i)
        for (std::size_t k = n; k >= i; --k)
            if (greater(entries[k - 2], entries[k - 1])) std::swap(entries[k - 2], entries[k - 1]);
    return entries;
}

TEST_F(StationListTest, OrderIsThatOfNeighbourExchanges) {
    // A fixed seed gives the same lists on every run, so a failing round can be repeated.
    std::mt19937 random(7);
    const std::string alphabet = std::string(" /019AZaz\x7f") + "\x80\xc4\xff";
    for (int round = 0; round < 20; ++round) {
        std::string list;
        std::vector<std::string> entries;
        for (int line = 0; line < 300; ++line) {
            std::string call;
            // Lengths run from 0 to 9, so blank entries occur, and so do calls whose ninth
            // character is cut off.
            for (int k = static_cast<int>(random() % 10); k > 0; --k) call += alphabet[random() % alphabet.size()];
            list += call + "\r\n";
            // An entry with a character no call has is left out of the table.
            const std::string entry = call.substr(0, 8);
            // An empty call has no wrong character either and is kept as a blank entry.
            if (entry.find_first_not_of(" /019AZaz") == std::string::npos) entries.push_back(Entry(entry));
        }
        Write(StationListFileName, list);
        st().contest.StationCount = 0;
        LoadStationList(st(), dir);
        std::vector<std::string> expected = ExchangeSorted(entries);
        ASSERT_EQ(st().contest.StationCount, expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(st().contest.StationTable[i + 1], expected[i]) << round << " " << i;
            // The expected suffix comes from CallSuffix itself, so this checks that each suffix
            // stays beside its entry through the sort, not the suffix rule.
            ASSERT_EQ(st().contest.SuffixTable[i + 1], CallSuffix(expected[i].substr(0, 8))) << round << " " << i;
        }
    }
}

}  // namespace
}  // namespace talven::testing
