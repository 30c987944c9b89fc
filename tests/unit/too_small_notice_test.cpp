// The notice on a terminal too small for the screen: both sizes said, wrapped to the width.
#include <gtest/gtest.h>

#include "console/too_small_notice.h"

namespace talven {
namespace {

// The size needed goes first and the terminal's own second; only the width falls short here, yet
// both sizes are given in full.
TEST(TooSmallNotice, SaysTheSizeNeededAndTheSizeThereIs) {
    EXPECT_EQ(TooSmallNoticeText({80, 22}, {70, 20}),
              "The terminal is too small: talven needs 80x22, this one is 70x20.");
}

struct WrapCase {
    const char* text;
    int width;
    // Expected lines in order, without the spaces they were broken at; empty text gives no lines,
    // not one empty line.
    std::vector<std::string> lines;
};

TEST(TooSmallNotice, WrapsBetweenWordsAndCutsAWordLongerThanALine) {
    // At 30, "talven needs 80x22, this one" takes 28 columns and " is" would make 31, so it wraps
    // there.
    const WrapCase cases[] = {
        {"The terminal is too small: talven needs 80x22, this one is 70x20.",
         70,
         {"The terminal is too small: talven needs 80x22, this one is 70x20."}},
        {"The terminal is too small: talven needs 80x22, this one is 30x10.",
         30,
         {"The terminal is too small:", "talven needs 80x22, this one", "is 30x10."}},
        {"one two", 3, {"one", "two"}},
        {"one two", 4, {"one", "two"}},
        {"abcdefgh ij", 3, {"abc", "def", "gh", "ij"}},
        {"", 10, {}},
    };
    for (const WrapCase& c : cases) EXPECT_EQ(WrapToWidth(c.text, c.width), c.lines) << c.text << " / " << c.width;
}

}  // namespace
}  // namespace talven
