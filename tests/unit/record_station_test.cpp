// The duplicate and point rule over the sorted station table.
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/call_suffix.h"
#include "model/record_station.h"

namespace talven {
namespace {

// Exercises the rule that gives a station one point per band and tour, and the sorted table that
// remembers it. Each test goes through Log, which asks PointMarkFor first, then lets RecordStation
// write, and requires both to agree. Known puts stations straight into the table without marks. A
// table entry is 14 characters, eight of call and one for each of six bands, so the mark of band 3
// sits at index 10. The call suffixes lie in a second table under the same index, and both are
// filled from slot 1.
struct Stations : ::testing::Test {
    // The call as a QSO carries it: padded to nine.
    char Log(std::string_view call, int band) {
        const std::string padded = Fitted(call, 9);
        // This must come before RecordStation: recording sets the band's mark for a stored
        // station, after which the same question would answer '-'.
        const char expected = PointMarkFor(st, padded, band);
        char mark = '1';
        RecordStation(st, padded, band, mark);
        EXPECT_EQ(mark, expected) << "the judgement made before logging must be the one made";
        return mark;
    }
    // Appends after StationCount without sorting, so callers must pass calls already in order. The
    // suffix is taken from the bare call before it is padded to 14 characters.
    void Known(std::vector<std::string> calls) {
        for (std::string& call : calls) {
            ++st.contest.StationCount;
            st.contest.SuffixTable[st.contest.StationCount] = CallSuffix(call);
            call.resize(14, ' ');
            st.contest.StationTable[st.contest.StationCount] = call;
        }
    }
    // Declared before st, since members are initialised in declaration order and the reference
    // binds to what owned points at.
    std::unique_ptr<ContestState> owned = std::make_unique<ContestState>();
    ContestState& st = *owned;
};

TEST_F(Stations, NewStationInAnEmptyTable) {
    EXPECT_EQ(Log("Q1XYZ", 3), '1');
    EXPECT_EQ(st.contest.StationCount, 1);
    EXPECT_EQ(st.contest.StationTable[1], "Q1XYZ     1   ");
    EXPECT_EQ(st.contest.SuffixTable[1], "XYZ");
    EXPECT_EQ(st.contest.BandStats[3].points, 1);
    EXPECT_EQ(st.contest.TourStats[1].points, 1);
    EXPECT_EQ(st.contest.Totals.points, 1);
    EXPECT_EQ(st.entry.DupeFlag, 0);
}

TEST_F(Stations, CallSortingFirstGoesToTheFrontAndMovesEveryOtherWithItsSuffix) {
    Known({"Q2BBB", "Q3CCC", "Q4DDD"});
    Log("Q1AAA", 1);
    ASSERT_EQ(st.contest.StationCount, 4);
    const char* calls[] = {"", "Q1AAA   1     ", "Q2BBB         ", "Q3CCC         ", "Q4DDD         "};
    const char* suffixes[] = {"", "AAA", "BBB", "CCC", "DDD"};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(st.contest.StationTable[i], calls[i]) << i;
        EXPECT_EQ(st.contest.SuffixTable[i], suffixes[i]) << i;
    }
}

// The blank padding decides here: a blank sorts below a letter, so Q1A goes ahead of Q1AB.
TEST_F(Stations, AShorterCallSortsBeforeALongerOneBeginningWithIt) {
    Known({"Q1AB", "Q1ABC"});
    Log("Q1ABCD", 2);
    Log("Q1A", 2);
    ASSERT_EQ(st.contest.StationCount, 4);
    EXPECT_EQ(st.contest.StationTable[1], "Q1A      1    ");
    EXPECT_EQ(st.contest.StationTable[2], "Q1AB          ");
    EXPECT_EQ(st.contest.StationTable[3], "Q1ABC         ");
    EXPECT_EQ(st.contest.StationTable[4], "Q1ABCD   1    ");
}

TEST_F(Stations, InsertionsInAnyOrderKeepTheTableSortedWithSuffixesAlongside) {
    // The first letter follows i modulo 26 and the last i divided by 26, so all 300 calls differ
    // and each one scores as new.
    std::vector<std::string> calls;
    for (int i = 0; i < 300; ++i)
        calls.push_back(std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i % 10) +
                        std::string(1, static_cast<char>('Z' - i % 23)) +
                        std::string(1, static_cast<char>('A' + i / 26)));
    // A fixed seed keeps the order the same from run to run, so a failure can be repeated.
    std::shuffle(calls.begin(), calls.end(), std::mt19937(7));
    for (const std::string& call : calls) Log(call, 4);

    std::sort(calls.begin(), calls.end());
    calls.erase(std::unique(calls.begin(), calls.end()), calls.end());
    ASSERT_EQ(st.contest.StationCount, calls.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        std::string entry = calls[i];
        entry.resize(8, ' ');
        EXPECT_EQ(st.contest.StationTable[i + 1], entry + "   1  ");
        EXPECT_EQ(st.contest.SuffixTable[i + 1], CallSuffix(calls[i]));
    }
}

TEST_F(Stations, SameBandInTheSameTourIsADuplicateThatChangesNothing) {
    Known({"Q0AAA", "Q2ZZZ"});
    Log("Q1XYZ", 5);
    const auto table = st.contest.StationTable;
    EXPECT_EQ(Log("Q1XYZ", 5), '-');
    EXPECT_EQ(st.entry.DupeFlag, 1);
    EXPECT_EQ(st.contest.Totals.points, 1);
    EXPECT_EQ(st.contest.BandStats[5].points, 1);
    EXPECT_EQ(st.contest.TourStats[1].points, 1);
    EXPECT_EQ(st.contest.StationCount, 3);
    EXPECT_EQ(st.contest.StationTable, table);
}

TEST_F(Stations, AnotherBandOrAnotherTourScores) {
    Log("Q1XYZ", 1);
    EXPECT_EQ(Log("Q1XYZ", 6), '1');
    EXPECT_EQ(st.contest.StationTable[1], "Q1XYZ   1    1");
    st.contest.TourIndex = 2;
    st.contest.StationTable[1] = "Q1XYZ         ";  // the marks a new tour wipes
    EXPECT_EQ(Log("Q1XYZ", 1), '1');
    // Band 1 and band 6 in tour 1, then band 1 again in tour 2: three points, two of them on band
    // 1.
    EXPECT_EQ(st.contest.Totals.points, 3);
    EXPECT_EQ(st.contest.TourStats[1].points, 2);
    EXPECT_EQ(st.contest.TourStats[2].points, 1);
    EXPECT_EQ(st.contest.BandStats[1].points, 2);
}

TEST_F(Stations, TheNinthCharacterPlaysNoPart) {
    Log("Q1ABCDEFG", 2);
    EXPECT_EQ(Log("Q1ABCDEFH", 2), '-');
    EXPECT_EQ(st.contest.StationCount, 1);
    EXPECT_EQ(st.contest.StationTable[1], "Q1ABCDEF 1    ");
}

TEST_F(Stations, AStationOfTheListScoresOnItsFirstQso) {
    Known({"Q1XYZ"});
    EXPECT_EQ(Log("Q1XYZ", 1), '1');
    EXPECT_EQ(st.contest.StationCount, 1);
    EXPECT_EQ(st.contest.StationTable[1], "Q1XYZ   1     ");
}

TEST_F(Stations, FullTableScoresANewStationEveryTimeAndStoresNothing) {
    for (int i = 1; i <= StationCapacity; ++i) {
        // Numbers from 1001 up keep text order and slot order alike while they have four digits.
        // Q1500 lands in slot 500, which the last check uses.
        std::string call = "Q" + std::to_string(1000 + i);
        call.resize(14, ' ');
        st.contest.StationTable[i] = call;
    }
    st.contest.StationCount = StationCapacity;
    const auto table = st.contest.StationTable;

    EXPECT_EQ(Log("Q1XYZ", 1), '1');
    // Nothing was stored for the first contact, so the repeat finds no mark and scores again.
    EXPECT_EQ(Log("Q1XYZ", 1), '1');
    EXPECT_EQ(Log("A1AAA", 1), '1');
    EXPECT_EQ(st.contest.StationCount, StationCapacity);
    EXPECT_EQ(st.contest.StationTable, table);
    EXPECT_EQ(st.contest.Totals.points, 3);
    EXPECT_EQ(st.entry.DupeFlag, 0);

    // A station already in the full table is still judged by its marks.
    EXPECT_EQ(Log("Q1500", 1), '1');
    EXPECT_EQ(Log("Q1500", 1), '-');
    EXPECT_EQ(st.contest.StationTable[500], "Q1500   1     ");
}

}  // namespace
}  // namespace talven
