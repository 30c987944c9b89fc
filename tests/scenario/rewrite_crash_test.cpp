// A deletion rewrites the log from memory: killed at any moment of it, the program loses no
// QSO, and the deleted one is either still there or gone, never half written.
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "console/keys.h"
#include "scenario/harness.h"
#include "scenario/killed_child.h"
#include "scenario/log_lines.h"

namespace talven::testing {
namespace {

constexpr int LogSize = 3000;

std::string LargeLogQsos(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) {
        const std::string call = "Q" + std::to_string(1000 + i) + "X";
        lines += LogQsoLine("DEC.22.2026", "14 ", "10:" + TwoDigits(i * 30 / LogSize), call, "0001", "0101");
    }
    return lines;
}

// The start-up, then Alt+Y.
void StartAndDeleteLast(Scenario& sc) {
    sc.con.Type(" ").Type("Q1ABC").Key(EnterCode).Key(EnterCode).Extended(AltY);
    sc.Run();
}

TEST(RewriteCrash, DeletionKilledAtAnyMomentLosesNoOtherQso) {
    Scenario files;
    const std::string qsos = LargeLogQsos(LogSize);
    const std::string withoutLast = LargeLogQsos(LogSize - 1);
    const std::string folder = files.folderPath;
    auto reset = [&] {
        files.WriteFile("Q1ABC.all", LogHeaderText("Q1ABC") + qsos);
        ::unlink(files.FilePath("Q1ABC.bak").c_str());
    };
    auto runChild = [&](std::chrono::microseconds killAfter, bool kill) {
        return RunChild(
            [&] {
                Scenario sc(folder);
                StartAndDeleteLast(sc);
                return !sc.Ended();
            },
            killAfter, kill);
    };

    // The kills are spread over the time the whole run takes, the start-up and the rewrite.
    auto whole = std::chrono::microseconds::max();
    for (int i = 0; i < 3; ++i) {
        reset();
        auto started = std::chrono::steady_clock::now();
        int status = runChild({}, false);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        whole = std::min(
            whole, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started));
        ASSERT_EQ(QsoLinesOf(files.ReadFile("Q1ABC.all")), withoutLast);
    }

    constexpr int Attempts = 60;
    int killed = 0;
    for (int i = 0; i < Attempts; ++i) {
        reset();
        const auto after = whole * i / (Attempts - 10);
        if (WIFSIGNALED(runChild(after, true))) ++killed;
        const std::string name = files.FileExists("Q1ABC.all") ? "Q1ABC.all" : "Q1ABC.bak";
        const std::string held = QsoLinesOf(files.ReadFile(name));
        ASSERT_TRUE(held == qsos || held == withoutLast) << "killed after " << after.count() << " us";

        // A clean start after the kill carries on with what the folder held.
        Scenario again(folder);
        again.con.Type(" ").Type("Q1ABC").Key(EnterCode);
        again.Run();
        ASSERT_FALSE(again.Ended());
        EXPECT_EQ(QsoLinesOf(again.ReadFile("Q1ABC.all")), held);
        EXPECT_FALSE(again.FileExists("Q1ABC.all.tmp"));
    }
    EXPECT_GE(killed, 10);
}

}  // namespace
}  // namespace talven::testing
