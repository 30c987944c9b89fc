// A first start in an empty folder: the dialogue runs and the log is created.
#include <gtest/gtest.h>

#include "model/formats.h"
#include "scenario/harness.h"

namespace talven::testing {
namespace {

TEST(StartUp, FirstStartInEmptyFolderCreatesLogWithHeader) {
    Scenario sc;
    sc.StartUp("Q1ABC/P", "0012");
    sc.Run();
    EXPECT_FALSE(sc.Ended());
    EXPECT_EQ(sc.ReadFile("Q1ABC-P.all"), LogHeaderText("Q1ABC/P"));
    EXPECT_EQ(sc.st().contest.SentNumber, "0012");
    EXPECT_EQ(sc.st().contest.QsoCapacity, 5000);
}

}  // namespace
}  // namespace talven::testing
