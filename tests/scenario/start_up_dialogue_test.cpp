// The start-up dialogue: the memory check and its figures, the own call, the number to
// send, and Alt+X at each prompt.
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

#include "console/keys.h"
#include "scenario/harness.h"
#include "scenario/log_lines.h"
#include "setup/dialogue.h"

namespace talven::testing {
namespace {

// The log header for the own call Q1ABC. Put before QSO lines it makes up an old Q1ABC.all, and on
// its own it serves as a backup that can be told apart from that log.
const std::string Header = LogHeaderText("Q1ABC");

// No keys are queued here, so Run returns with the dialogue still waiting at the memory prompt,
// where both the figures on the screen and the capacity in the state can be read.
TEST(StartUpDialogue, MemoryFiguresAndCapacity) {
    struct Case {
        std::uint64_t free;
        int capacity;
        std::string kilobytes;
        // The capacity rounded down to whole hundreds: 4754 is shown as 4700, and 99 as 0.
        std::string shownQsos;
    };
    // The capacities fit (free - 32000) / 80, rounded down and held at 5000: 40079 gives 8079 / 80
    // = 100, 39999 gives 99, and 432000 is the first amount to reach 5000. Kilobytes are thousands
    // of bytes, rounded down, and stop at the eight digits of 99999999, which the last two rows
    // approach from both sides.
    const Case cases[] = {
        {32000, 0, "32", "0"},
        {40079, 100, "40", "100"},
        {40000, 100, "40", "100"},
        {39999, 99, "39", "0"},
        {412345, 4754, "412", "4700"},
        {432000, 5000, "432", "5000"},
        {24'000'000'000, 5000, "24000000", "5000"},
        {99'999'999'999, 5000, "99999999", "5000"},
        {1'000'000'000'000, 5000, "99999999", "5000"},
    };
    for (const Case& c : cases) {
        // A fresh scenario for each case, because the memory has to be set before Run and the
        // state must not carry over.
        Scenario sc;
        sc.memory.bytes_ = c.free;
        sc.Run();
        ASSERT_FALSE(sc.Ended()) << c.free;
        EXPECT_EQ(sc.st().contest.QsoCapacity, c.capacity) << c.free;
        std::string row10 = "      " + c.kilobytes + " kB of free memory";
        std::string row11 = "     for more than " + c.shownQsos + " QSOs!";
        // Columns 24 to 56 are 33 cells. The padding count is unsigned, so a row must not be
        // longer than that; the longest here, with eight digits of kilobytes, takes 32.
        EXPECT_EQ(sc.Row(10, 24, 56), row10 + std::string(33 - row10.size(), ' ')) << c.free;
        EXPECT_EQ(sc.Row(11, 24, 56), row11 + std::string(33 - row11.size(), ' ')) << c.free;
    }
    Scenario sc;
    sc.Run();
    EXPECT_EQ(sc.Row(12, 26, 56), " OK ?    Any key to continue,  ");
    EXPECT_EQ(sc.Row(13, 26, 56), "      \"Alt+X\" to EXIT...       ");
    EXPECT_EQ(sc.TextColourAt(30, 10), White);
    EXPECT_EQ(sc.TextColourAt(30, 12), LightGray);
    EXPECT_EQ(sc.BackColourAt(30, 12), Black);
}

// A console that lets a test see the screen while the program pauses.
class PausingConsole : public HeadlessConsole {
public:
    PausingConsole() : HeadlessConsole(2026, 12, 22, 10, 5, 0) {}
    // The rows are copied before the pause is passed on, and each pause overwrites them while the
    // milliseconds add up. After several pauses the text is that of the last one and the time is
    // the total.
    void Pause(int milliseconds) override {
        rows10and11 = screen.RowText(10, 24, 56) + "|" + screen.RowText(11, 24, 56);
        paused += milliseconds;
        HeadlessConsole::Pause(milliseconds);
    }
    std::string rows10and11;
    int paused = 0;
};

// CheckFreeMemory is called directly, without a Scenario, so that the pausing console can be used.
// 31999 is one byte below the 32000 with which the table above still gets to the prompt, with room
// for 0 QSOs.
TEST(StartUpDialogue, TooLittleMemoryStopsBeforeAnyFile) {
    TempFolder folder;
    PausingConsole con;
    SystemFolder dir(folder.path());
    FixedMemory memory(31999);
    Logger lg(con, dir, memory);
    try {
        CheckFreeMemory(lg.con, lg.st, lg.mem);
        // Reached only if no exception came; FAIL then leaves the test at once, so the checks
        // below run only after a ProgramExit.
        FAIL() << "the program went on";
    } catch (const ProgramExit& end) {
        EXPECT_EQ(end.code, 0);
    }
    // The message has to be caught during the pause, since row 10 is blank again by the time the
    // exception arrives. Each half is 33 columns wide, blanks included.
    EXPECT_EQ(con.rows10and11, " Not enough free memory          |   for operations...             ");
    EXPECT_EQ(con.paused, 3000);
    EXPECT_EQ(con.screen.RowText(10), std::string(80, ' '));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(StartUpDialogue, ArrowKeyAtTheMemoryPromptContinues) {
    Scenario sc;
    // An arrow is an extended key like Alt+X, but here it has to count as "any key" and lead on to
    // the own call.
    sc.con.Extended(Left);
    sc.Run();
    EXPECT_FALSE(sc.Ended());
    EXPECT_EQ(sc.Row(10, 24, 56), std::string(33, ' '));
    EXPECT_EQ(sc.Row(7, 32, 40), "OWN CALL:");
    EXPECT_EQ(sc.TextColourAt(32, 7), LightGray);
    EXPECT_EQ(sc.BackColourAt(29, 7), Blue);
    EXPECT_EQ(sc.BackColourAt(43, 9), Blue);
    EXPECT_EQ(sc.BackColourAt(42, 7), Blue);
    EXPECT_EQ(sc.TextColourAt(42, 7), White);
}

// A set makes the comparison independent of the order in which the folder lists its files, and a
// file too many fails it just as a missing one does.
std::set<std::string> FolderNames(const Scenario& sc) {
    std::set<std::string> names;
    for (const std::string& name : sc.files->folder().Names()) names.insert(name);
    return names;
}

TEST(StartUpDialogue, AltXAtEachPromptEndsWithTheFilesKept) {
    const std::string log =
        Header + LogQsoLine("DEC.22.2026", "3.5", "10:00", "Q2AAA", "0001", "0101") + ScoreFooterText(1);
    // Only the header, so the backup differs from the log and a replaced backup shows.
    const std::string oldBackup = Header;
    // The number of the prompt decides how many keys come before Alt+X: none for the memory
    // prompt, a space to get past it for 2, and also Enter to accept the call from Talven.ini for
    // 3. Only in the last case has the log been loaded.
    for (int prompt = 1; prompt <= 3; ++prompt) {
        Scenario sc;
        sc.WriteFile("Q1ABC.all", log);
        sc.WriteFile("Q1ABC.bak", oldBackup);
        sc.WriteFile("Talven.ini", "Q1ABC\r\n2\r\n0001\r\n");
        if (prompt >= 2) sc.con.Type(" ");
        if (prompt >= 3) sc.con.Key(EnterCode);
        sc.con.Extended(AltX);
        sc.Run();
        ASSERT_TRUE(sc.Ended()) << prompt;
        EXPECT_EQ(sc.ExitCode(), 0) << prompt;
        EXPECT_EQ(sc.Row(7), std::string(80, ' ')) << prompt;
        EXPECT_EQ(FolderNames(sc), (std::set<std::string>{"Q1ABC.all", "Q1ABC.bak", "Talven.ini"})) << prompt;
        EXPECT_EQ(sc.ReadFile("Talven.ini"), "Q1ABC\r\n2\r\n0001\r\n");
        if (prompt < 3) {
            EXPECT_EQ(sc.ReadFile("Q1ABC.all"), log) << prompt;
            EXPECT_EQ(sc.ReadFile("Q1ABC.bak"), oldBackup) << prompt;
        } else {
            // Only what the loading of the log did.
            EXPECT_EQ(sc.ReadFile("Q1ABC.bak"), log);
            // The backup must equal the old log byte for byte, but of the new log only the QSO
            // lines are compared.
            EXPECT_EQ(QsoLinesOf(sc.ReadFile("Q1ABC.all")), QsoLinesOf(log));
        }
    }
}

TEST(StartUpDialogue, OwnCallFromTheConfigurationIsKeptUnlessEdited) {
    Scenario sc;
    sc.WriteFile("Talven.ini", "Q1ABCDEFG\r\n");
    // The X would be a tenth character in a field that shows nine, in columns 42 to 50; it must
    // change neither the call nor the log name made from it.
    sc.con.Type(" ").Type("X").Key(EnterCode).Type(" ");
    sc.Run();
    EXPECT_EQ(sc.st().contest.OwnCall, "Q1ABCDEFG");
    EXPECT_EQ(sc.st().contest.LogFile, "Q1ABCDEFG.all");
}

TEST(StartUpDialogue, NineCharacterOwnCallStaysVisibleInItsField) {
    Scenario sc;
    sc.WriteFile("Talven.ini", "Q1ABCDEFG\r\n");
    sc.con.Type(" ").Extended(Left);
    sc.Run();
    EXPECT_EQ(sc.Row(7, 42, 50), "Q1ABCDEFG");
    EXPECT_EQ(sc.BackColourAt(50, 7), Blue);
    EXPECT_EQ(sc.TextColourAt(50, 7), White);
    EXPECT_EQ(sc.Row(7, 51, 51), " ");
    // The field ends at column 50: the cell after the ninth character is blank and black.
    EXPECT_EQ(sc.BackColourAt(51, 7), Black);
}

// Runs the dialogue to the number-to-send prompt with no old log ("0000"), then the keys.
Scenario& EditSentNumber(Scenario& sc, const std::function<void(HeadlessConsole&)>& keys) {
    // Keys are queued before Run plays them in order, so whatever the function adds comes after
    // the own call and the space that follows it.
    sc.con.Type(" ").Type("Q1ABC").Key(EnterCode).Type(" ");
    keys(sc.con);
    sc.Run();
    return sc;
}

TEST(StartUpDialogue, SentNumberEditing) {
    struct Case {
        const char* name;
        std::function<void(HeadlessConsole&)> keys;
        std::string shown;
        // The first digit stands in column 42, so this is 42 plus the number of digits before the
        // cursor: 46 after four digits.
        int cursorColumn;
    };
    // Typing inserts at the cursor and the field holds four digits. With 1234 and the cursor at
    // the first digit, a 5 gives 5123 and the 4 drops out; with the cursor after the 4, the 5 is
    // ignored. Most cases begin with Esc to get rid of the 0000.
    const Case cases[] = {
        {"start", [](HeadlessConsole&) {}, "0000", 46},
        {"Esc empties", [](HeadlessConsole& k) { k.Key(EscCode); }, "", 42},
        {"insert before first", [](HeadlessConsole& k) { k.Key(EscCode).Type("1234").Extended(Home).Type("5"); },
         "5123", 43},
        {"after last of full", [](HeadlessConsole& k) { k.Key(EscCode).Type("1234").Type("5"); }, "1234", 46},
        {"insert in middle",
         [](HeadlessConsole& k) { k.Key(EscCode).Type("1234").Extended(Home).Extended(Right).Type("9"); }, "1923", 44},
        {"backspace",
         [](HeadlessConsole& k) { k.Key(EscCode).Type("1234").Extended(Left).Extended(Left).Key(BackspaceCode); },
         "134", 43},
        {"backspace at first", [](HeadlessConsole& k) { k.Key(EscCode).Type("12").Extended(Home).Key(BackspaceCode); },
         "12", 42},
        {"del", [](HeadlessConsole& k) { k.Key(EscCode).Type("1234").Extended(Home).Extended(Del); }, "234", 42},
        {"del at end", [](HeadlessConsole& k) { k.Key(EscCode).Type("1234").Extended(Del); }, "1234", 46},
        {"left stops",
         [](HeadlessConsole& k) { k.Key(EscCode).Type("12").Extended(Left).Extended(Left).Extended(Left); }, "12", 42},
        {"right stops",
         [](HeadlessConsole& k) {
             k.Key(EscCode).Type("12").Extended(Home).Extended(Right).Extended(Right).Extended(Right);
         },
         "12", 44},
        {"end", [](HeadlessConsole& k) { k.Key(EscCode).Type("12").Extended(Home).Extended(End); }, "12", 44},
        {"other keys ignored",
         [](HeadlessConsole& k) { k.Key(EscCode).Type("1a/ -").Extended(F12).Extended(Up).Key(TabCode); }, "1", 43},
        {"Enter with three ignored", [](HeadlessConsole& k) { k.Key(EscCode).Type("123").Key(EnterCode); }, "123", 45},
    };
    for (const Case& c : cases) {
        Scenario sc;
        EditSentNumber(sc, c.keys);
        ASSERT_FALSE(sc.Ended()) << c.name;
        std::string field = " " + c.shown;
        // The blank before the field and those up to column 51 are compared too, so a digit left
        // behind by a deletion is noticed.
        field.resize(11, ' ');
        EXPECT_EQ(sc.Row(8, 41, 51), field) << c.name;
        EXPECT_EQ(sc.con.screen.ScreenCursorX(), c.cursorColumn) << c.name;
        EXPECT_EQ(sc.con.screen.ScreenCursorY(), 8) << c.name;
    }
    Scenario sc;
    EditSentNumber(sc, [](HeadlessConsole&) {});
    EXPECT_EQ(sc.Row(8, 32, 40), "SENT  NR:");
    EXPECT_EQ(sc.TextColourAt(32, 8), LightGray);
    EXPECT_EQ(sc.BackColourAt(29, 10), Blue);
    EXPECT_EQ(sc.TextColourAt(42, 8), White);
    EXPECT_EQ(sc.BackColourAt(51, 8), Blue);
}

TEST(StartUpDialogue, EnterTakesFourDigitsOnly) {
    Scenario sc;
    bool leftPrompt = false;
    EditSentNumber(sc, [&](HeadlessConsole& k) {
        // The first Enter meets 123 and is ignored, so the 4 still goes into the field and the
        // second Enter finds 1234.
        k.Key(EscCode).Type("123").Key(EnterCode).Type("4").Key(EnterCode).Do([&] { leftPrompt = true; });
    });
    EXPECT_TRUE(leftPrompt);
    // The first entry line makes the relay digits ("00" with no old log) lead it.
    EXPECT_EQ(sc.st().contest.SentNumber, "0034");
}

TEST(StartUpDialogue, NumberWithOtherCharactersFromTheLogMustBeRetyped) {
    Scenario sc;
    sc.WriteFile("Q1ABC.all", Header + LogQsoLine("DEC.22.2026", "3.5", "10:00", "Q2AAA", "0012", "0?1X"));
    std::string shown;
    // The row is read once the keys before it have been played. The number shown joins the last
    // two characters of 0?1X and of 0012, so the X comes into the field from the log.
    sc.con.Type(" ").Type("Q1ABC").Key(EnterCode).Key(EnterCode).Do([&] { shown = sc.Row(8, 41, 46); });
    sc.Run();
    EXPECT_EQ(shown, " 1X12 ");
    EXPECT_EQ(sc.st().entry.LoopState, QsoToLog);  // the main loop has not begun
    Scenario retyped;
    retyped.WriteFile("Q1ABC.all", Header + LogQsoLine("DEC.22.2026", "3.5", "10:00", "Q2AAA", "0012", "0?1X"));
    bool leftPrompt = false;
    // Esc has to come first: the field is full with the cursor at its end, where further digits
    // would be ignored.
    retyped.con.Type(" ").Type("Q1ABC").Key(EnterCode).Key(EnterCode).Key(EscCode).Type("1234").Key(EnterCode).Do(
        [&] { leftPrompt = true; });
    retyped.Run();
    EXPECT_TRUE(leftPrompt);
}

}  // namespace
}  // namespace talven::testing
