// The golden corpus of the practice: a few seeds played by the scripted operator through
// whole practices of five minutes, their sheets and logs kept in tests/golden/practice/ as
// the expected files. The practice drives the whole logger (entry, logging, the relay, the
// tours, the quit, the sheet), so a change anywhere that alters what a seed makes shows
// here, line by line.
//
// A change of the simulation (or of the logger) that changes them must be deliberate: run
//     TALVEN_GOLDEN=write build/talven_tests --gtest_filter='PracticeGolden*'
// which writes the files afresh into the source tree, look at the difference with git diff,
// and commit the new files in the same commit as the change, saying why they changed.
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "practice/sheet.h"
#include "scenario/practice_run.h"

namespace talven::testing {
namespace {

struct GoldenPractice {
    const char* name;  // of the expected files
    std::uint64_t seed;
    int difficulty;
    int activity;
};

constexpr int GoldenMinutes = 5;
const GoldenPractice Corpus[] = {
    {"seed7-d0-a3", 7, 0, 3},
    {"seed8-d2-a5", 8, 2, 5},
    {"seed9-d3-a3", 9, 3, 3},
};

std::string GoldenPath(const std::string& file) {
    return std::string(TALVEN_SOURCE_DIR) + "/tests/golden/practice/" + file;
}

bool Regenerating() {
    const char* mode = std::getenv("TALVEN_GOLDEN");
    return mode != nullptr && std::string(mode) == "write";
}

// The expected file's bytes; a file missing fails the test, as nothing could be checked.
std::string Expected(const std::string& file) {
    std::ifstream in(GoldenPath(file), std::ios::binary);
    EXPECT_TRUE(in.good()) << GoldenPath(file) << " is missing: TALVEN_GOLDEN=write makes it";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void Write(const std::string& file, const std::string& bytes) {
    std::ofstream out(GoldenPath(file), std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << "cannot write " << GoldenPath(file);
}

// Line by line, so that a failure names the first line that differs.
void ExpectSameLines(const std::string& made, const std::string& file) {
    const std::vector<std::string> got = Lines(made);
    const std::vector<std::string> want = Lines(Expected(file));
    for (std::size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        const std::string g = i < got.size() ? got[i] : "(no line)";
        const std::string w = i < want.size() ? want[i] : "(no line)";
        ASSERT_EQ(g, w) << file << ", line " << i + 1;
    }
    EXPECT_EQ(made, Expected(file)) << file << ": the same lines, other bytes";
}

TEST(PracticeGolden, EachSeedPlayedThroughMakesTheSheetAndTheLogOfItsExpectedFiles) {
    for (const GoldenPractice& g : Corpus) {
        PracticeSettings settings = Settings(g.seed, g.difficulty, GoldenMinutes);
        settings.activity = g.activity;
        PracticeRun run(settings);
        Operator op(run);
        run.sc->StartUp("Q1ABC", "0001");
        op.WorkToTheEnd();
        run.sc->Run();
        ASSERT_EQ(run.sc->ExitCode(), 0) << g.name << ": the practice ended by itself, its sheet left with a key";
        ASSERT_GE(run.sc->st().contest.QsoCount, 5) << g.name << ": a practice worth keeping";
        const std::string sheet = run.Sheet();
        // On the screen, as much of the sheet as fits, its figures kept in sight.
        std::vector<std::string> onScreen = SheetForScreen(Lines(sheet), 23);
        for (std::string& line : onScreen) line.resize(80, ' ');
        onScreen.resize(23, std::string(80, ' '));
        EXPECT_EQ(op.sheetOnScreen, onScreen) << g.name;
        const std::string log = run.sc->ReadFile("Q1ABC.all");
        const std::string base = g.name;
        if (Regenerating()) {
            Write(base + ".prc", sheet);
            Write(base + ".all", log);
            std::fprintf(stderr, "wrote %s.prc and %s.all\n", g.name, g.name);
            continue;
        }
        ExpectSameLines(sheet, base + ".prc");
        ExpectSameLines(log, base + ".all");
    }
}

}  // namespace
}  // namespace talven::testing
