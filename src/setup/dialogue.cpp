// The start-up dialogue.
#include "setup/dialogue.h"

#include <algorithm>
#include <string>

#include "console/keys.h"
#include "core/clock.h"
#include "core/screens.h"
#include "logfile/config.h"
#include "logfile/loader.h"
#include "logfile/station_list.h"
#include "screen/main_screen.h"
#include "screen/primitives.h"
#include "sys/program_exit.h"

namespace talven {
namespace {

constexpr std::uint64_t ReservedMemory = 32000;  // bytes the program keeps for itself
constexpr std::uint64_t BytesPerQso = 80;
// The kilobyte figure shares its 33-column row with 24 columns of text: eight digits fit
// (up to about 100 GB free), a ninth would push the cursor onto the next row. A larger
// figure is held to the largest that fits; the capacity has long reached its 5000 lines.
constexpr std::uint64_t LargestMemoryFigure = 99'999'999'999;

[[noreturn]] void EndAtOnce(Console& con) {
    ResetScreen(con);
    throw ProgramExit{0, ""};
}

// A number read back from an old log may hold other characters; only four digits are
// sent.
bool IsFourDigits(const std::string& number) { return number.size() == 4 && AllDigits(number); }

// The line of the start-up screen that tells how the log is read.
class LoadPane final : public LoadHost {
public:
    explicit LoadPane(Console& con) : con_(con) {}
    void ShowReading(const ContestState& st) override {
        con_.WriteText(std::string("Reading ") + st.contest.OwnCall + " log...");
    }
    void ConfirmNotFound(const ContestState& st) override {
        con_.WriteText(st.contest.OwnCall + " log is not found. OK?");
        std::uint8_t scan = 0;
        ReadKey(con_, scan);
    }
    CalendarDay Today() override {
        const CalendarDate today = con_.ReadDate();
        return CalendarDay{today.year, today.month, today.day};
    }

private:
    Console& con_;
};

// The row under the sent-number box, blank by then, and the main screen draws over it.
constexpr int ListNoticeRow = 12;
constexpr int ListNoticeX1 = 10, ListNoticeX2 = 79;

void ShowLeftOut(Console& con, int row, const std::string& file, int count, const char* one, const char* many) {
    if (count == 0) return;
    OpenPane(con, ListNoticeX1, row, ListNoticeX2, row, Black, Yellow);
    con.WriteText(file + ": " + std::to_string(count) + (count == 1 ? one : many) +
                  " left out, with a character no call has");
}

// Says, while the number to send is asked for, how many entries of the station list and
// lines of the super check partial file were left out, so that a list spoilt by an editor
// is mended before it is missed.
void ShowStationsLeftOut(Console& con, const ContestState& st) {
    ShowLeftOut(con, ListNoticeRow, StationListFileName, st.contest.StationsLeftOut, " entry", " entries");
    const SuperCheckCalls& file = st.contest.SuperCheck;
    ShowLeftOut(con, ListNoticeRow + 1, file.path.substr(file.path.rfind('/') + 1), file.linesLeftOut, " line",
                " lines");
}

}  // namespace

void LoadLog(Console& con, ContestState& st, const Folder& dir) {
    OpenPane(con, 38, 10, 77, 10, Blue, LightGray);
    LoadPane pane(con);
    LoadLog(st, dir, pane);
    con.ClearWindow();
}

void StartUpDialogue(Console& con, ContestState& st, const Folder& dir, MemoryGauge& mem) {
    con.ToneOff();
    ResetScreen(con);
    CheckFreeMemory(con, st, mem);
    AskOwnCall(con, st, dir);
    UpdateDate(con, st);
    ShowMainScreen(con, st);
}

void CheckFreeMemory(Console& con, ContestState& st, MemoryGauge& mem) {
    const std::uint64_t free = std::min(mem.LargestFreeBlock(), LargestMemoryFigure);
    if (free < ReservedMemory) {
        OpenPane(con, 24, 10, 56, 11, Black, White);
        con.WriteText(" Not enough free memory");
        con.NewLine();
        con.WriteText("   for operations...");
        con.Pause(3000);
        EndAtOnce(con);
    }
    // The store has room for QsoStoreSize lines whatever the memory; a larger figure
    // would only overflow the count.
    st.contest.QsoCapacity =
        static_cast<std::uint16_t>(std::min<std::uint64_t>((free - ReservedMemory) / BytesPerQso, QsoStoreSize));

    OpenPane(con, 24, 10, 56, 11, Black, White);
    con.WriteText("      " + std::to_string(free / 1000) + " kB of free memory");
    con.NewLine();
    con.WriteText("     for more than " + std::to_string(st.contest.QsoCapacity / 100 * 100) + " QSOs!");
    OpenPane(con, 26, 12, 56, 13, Black, LightGray);
    con.WriteText(" OK ?    Any key to continue,");
    con.NewLine();
    con.WriteText("      \"Alt+X\" to EXIT...");

    std::uint8_t scan = 0;
    if (ReadKey(con, scan) == ExtendedKey && scan == AltX) EndAtOnce(con);
    OpenPane(con, 24, 10, 56, 13, Black, Black);
}

void AskOwnCall(Console& con, ContestState& st, const Folder& dir) {
    ReadConfig(st, dir);
    LabelBox(con, "OWN CALL:", 27, 6, LightGray, Blue);
    EditLine(con, 42, 7, 8, Blue, White, st.contest.OwnCall);
    LoadLog(con, st, dir);
    ShowStationsLeftOut(con, st);
    AskSentNumber(con, st);
}

void AskSentNumber(Console& con, ContestState& st) {
    LabelBox(con, "SENT  NR: ", 27, 7, LightGray, Blue);
    std::string number = st.contest.SentNumber.str();
    // Field positions: 1 is the blank before the number, 2 its first digit.
    int pos = static_cast<int>(number.size()) + 2;
    for (;;) {
        OpenPane(con, 41, 8, 51, 8, Blue, White);
        con.WriteText(" " + number);
        con.MoveCursor(pos, 1);
        const int len = static_cast<int>(number.size());

        std::uint8_t scan = 0;
        std::uint8_t key = ReadKey(con, scan);
        if (key == ExtendedKey) {
            switch (scan) {
                case Home: pos = 2; break;
                case End: pos = len + 2; break;
                case Left: pos = std::max(2, pos - 1); break;
                case Right: pos = std::min(len + 2, pos + 1); break;
                case Del:
                    if (pos - 2 < len) number.erase(pos - 2, 1);
                    break;
                case AltX: EndAtOnce(con);
                default: break;
            }
        } else if (key >= '0' && key <= '9') {
            // A digit typed after the last one of a full number falls off at once.
            if (pos - 2 < 4) {
                number.insert(number.begin() + (pos - 2), static_cast<char>(key));
                number.resize(std::min<std::size_t>(number.size(), 4));
                ++pos;
            }
        } else if (key == BackspaceCode) {
            if (pos > 2) {
                number.erase(pos - 3, 1);
                --pos;
            }
        } else if (key == EscCode) {
            number.clear();
            pos = 2;
        } else if (key == EnterCode && IsFourDigits(number)) {
            st.contest.SentNumber = number;
            return;
        }
    }
}

}  // namespace talven
