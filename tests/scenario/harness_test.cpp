// The scenario harness itself: a run passes only when its whole script was taken, so that
// no check scripted after an early end can pass without running.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "console/keys.h"
#include "scenario/harness.h"

namespace talven::testing {
namespace {

// The quit, answered yes: the program ends at the last key of the script.
void ScriptTheQuit(Scenario& sc) { sc.con.Extended(AltX).Type("Y"); }

TEST(Harness, AProgramThatEndsBeforeItsScriptFailsTheTestNamingTheStep) {
    Scenario sc;
    sc.StartUp();
    ScriptTheQuit(sc);
    bool checked = false;
    sc.con.Type("H").Do([&] { checked = true; });
    // StartUp scripts 14 steps and the quit 3: the first left is the 18th, "H".
    EXPECT_NONFATAL_FAILURE(sc.Run(), "before the end of its script, at step 18 of 19: the key 'H'");
    EXPECT_TRUE(sc.Ended());
    EXPECT_FALSE(checked);
}

TEST(Harness, AProgramThatEndsAtTheLastStepOrRunsOutOfKeysPasses) {
    Scenario quitting;
    quitting.StartUp();
    ScriptTheQuit(quitting);
    quitting.Run();
    EXPECT_TRUE(quitting.Ended());
    EXPECT_EQ(quitting.ExitCode(), 0);

    Scenario typing;
    bool checked = false;
    typing.StartUp().Type("K1AA").Do([&] { checked = true; });
    typing.Run();
    EXPECT_FALSE(typing.Ended());
    EXPECT_TRUE(checked);
}

TEST(Harness, APartOfTheProgramThatReturnsBeforeItsScriptFailsTheTest) {
    HeadlessConsole con(2026, 12, 22, 10, 5, 0);
    con.Type("AB").Idle(500);
    EXPECT_NONFATAL_FAILURE(RunScript(con, [&con] { con.NextKey(); }),
                            "returned before the end of its script, at step 2 of 3: the key 'B'");
    con.NextKey();
    EXPECT_NONFATAL_FAILURE(RunScript(con, [] {}), "at step 3 of 3: idle for 500 ms");
}

}  // namespace
}  // namespace talven::testing
