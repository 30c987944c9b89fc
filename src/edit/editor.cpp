// The log editor.
#include "edit/editor.h"

#include <algorithm>
#include <memory>

#include "console/keys.h"
#include "core/logging.h"
#include "core/screens.h"
#include "edit/quick_fixes.h"
#include "logfile/rewrite.h"
#include "model/formats.h"
#include "screen/areas.h"
#include "screen/main_screen.h"
#include "screen/primitives.h"

namespace talven {
namespace {

constexpr std::size_t EditRowCapacity = 60;
// Columns of the edit window: the line shows its first 39 characters, and a character
// typed must land in one of them.
constexpr int ShownColumns = 39;
// Right moves the cursor no further than this column; End puts it after the last shown one.
constexpr int RightmostByArrow = 38;
constexpr int RowsShown = 5;

// A number of the edit line is widened by its two halves as logging widens a typed one,
// so that memory, the rewritten log and the next start-up all hold the same four
// characters: a blank inside a number would read back as "0" and shift the relay digits.
// An emptied number sent stays blank; the log reader keeps its column apart.
std::string WidenedNumber(std::string_view word) { return Fitted(WidenNumber(Copy(word, 1, 4)), 4); }

bool InsertsAnywhere(std::uint8_t key) {
    return key == ' ' || key == '?' || key == '/' || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
}

class LogEditor {
public:
    LogEditor(Console& con, ContestState& st, const Folder& dir) : con_(con), st_(st), dir_(dir) {}

    void Run() {
        OpenPane(con_, LogBox, Cyan, White);
        con_.WriteText(" LOG EDITION:");
        firstShown_ = st_.contest.QsoCount - (RowsShown - 1);
        selectedRow_ = RowsShown - 1;
        editColumn_ = 37;
        DrawList();
        Select();
        while (!leave_) {
            DrawEditRow();
            const int oldFirst = firstShown_;
            const int oldRow = selectedRow_;
            HandleKey();
            if (!leave_ && firstShown_ == oldFirst && selectedRow_ == oldRow) continue;
            const int edited = oldFirst + oldRow;
            const Applied applied = lineChanged_ ? ApplyLine(edited) : Applied::Kept;
            if (applied == Applied::Refused) {
                // The line stays as typed, on its row, for the operator to correct.
                Beep(con_);
                firstShown_ = oldFirst;
                selectedRow_ = oldRow;
                leave_ = false;
                continue;
            }
            if (leave_) break;
            if (applied == Applied::Removed) {
                if (st_.contest.QsoCount == 0) break;
                AnchorAfterRemoval(edited);
                DrawList();
            } else if (firstShown_ != oldFirst) {
                DrawList();
            } else if (lineChanged_) {
                DrawListRow(oldRow);
            }
            Select();
        }
        Finish();
    }

private:
    int Selected() const { return firstShown_ + selectedRow_; }
    std::string_view LineOf(int qso) const { return st_.contest.QsoLineStore[qso]->line.view(); }

    std::string ListText(int qso) const {
        return std::string(Field(LineOf(qso), QsoLineColumn::BandAndTime)) + "   " +
               std::string(Field(LineOf(qso), QsoLineColumn::EditedRest));
    }

    void DrawList() {
        OpenPane(con_, 5, 16, 55, 20, Cyan, White);
        for (int row = 0; row < RowsShown; ++row) {
            const int qso = firstShown_ + row;
            if (qso >= 1 && qso <= st_.contest.QsoCount) con_.WriteText(ListText(qso));
            if (row < RowsShown - 1) con_.NewLine();
        }
    }

    // A row just applied shows its QSO as the log now holds it, as the whole list would.
    void DrawListRow(int row) {
        OpenPane(con_, 5, 16 + row, 55, 16 + row, Cyan, White);
        con_.WriteText(ListText(firstShown_ + row));
    }

    void Select() {
        lineChanged_ = false;
        const std::string_view line = LineOf(Selected());
        editRow_ = FittedField(line, QsoLineColumn::Band) + " " + FittedField(line, QsoLineColumn::Time) + "    " +
                   FittedField(line, QsoLineColumn::Station) + "   " + FittedField(line, QsoLineColumn::Sent) + "    " +
                   FittedField(line, QsoLineColumn::Received);
    }

    void DrawEditRow() {
        con_.SetWindow(8, 16 + selectedRow_, 47, 16 + selectedRow_);
        con_.SetBackColour(Cyan);
        con_.SetTextColour(White);
        con_.ClearWindow();
        con_.WriteText(Copy(editRow_, 1, ShownColumns));
        con_.MoveCursor(editColumn_, 1);
    }

    // Inserting where the line is shorter than the cursor's column fills the gap with
    // blanks, so the character stands where it was typed.
    void InsertAtCursor(char c) {
        if (editColumn_ > ShownColumns) return;
        if (editRow_.size() < static_cast<std::size_t>(editColumn_ - 1)) editRow_.resize(editColumn_ - 1, ' ');
        editRow_.insert(editRow_.begin() + (editColumn_ - 1), c);
        if (editRow_.size() > EditRowCapacity) editRow_.resize(EditRowCapacity);
        ++editColumn_;
        lineChanged_ = true;
    }

    void HandleKey() {
        std::uint8_t scan = 0;
        const std::uint8_t key = UpperCase(ReadKey(con_, scan));
        if (key == ExtendedKey) {
            HandleExtendedKey(scan);
        } else if (InsertsAnywhere(key) || (key == '.' && editColumn_ == 2) || (key == ':' && editColumn_ == 7)) {
            InsertAtCursor(static_cast<char>(key));
        } else if (key == BackspaceCode) {
            if (editColumn_ > 1) {
                if (static_cast<std::size_t>(editColumn_ - 1) <= editRow_.size()) editRow_.erase(editColumn_ - 2, 1);
                --editColumn_;
                lineChanged_ = true;
            }
        } else if (key == EnterCode || key == EscCode) {
            leave_ = true;
        }
    }

    void HandleExtendedKey(std::uint8_t scan) {
        const int count = st_.contest.QsoCount;
        switch (scan) {
            case Del:
                if (static_cast<std::size_t>(editColumn_) <= editRow_.size()) editRow_.erase(editColumn_ - 1, 1);
                lineChanged_ = true;
                break;
            case Home: editColumn_ = 1; break;
            case Left: editColumn_ = std::max(1, editColumn_ - 1); break;
            case Right: editColumn_ = std::min(RightmostByArrow, editColumn_ + 1); break;
            case End: editColumn_ = ShownColumns; break;
            case Up:
                if (Selected() > 1) {
                    if (selectedRow_ > 0) {
                        --selectedRow_;
                    } else {
                        --firstShown_;
                    }
                }
                break;
            case Down:
                if (selectedRow_ < RowsShown - 1) {
                    ++selectedRow_;
                } else if (firstShown_ + 4 < count) {
                    ++firstShown_;
                }
                break;
            case PgUp:
                if (firstShown_ > 5) {
                    firstShown_ -= 5;
                } else if (firstShown_ >= 2) {
                    firstShown_ = 1;
                }
                break;
            case PgDn: firstShown_ = firstShown_ + 10 < count ? firstShown_ + 5 : count - 4; break;
            case CtrlHome:
            case CtrlPgUp:
                if (count >= 5) {
                    firstShown_ = 1;
                    selectedRow_ = 0;
                }
                break;
            case CtrlEnd:
            case CtrlPgDn:
                if (count >= 4) firstShown_ = count - 4;
                selectedRow_ = RowsShown - 1;
                break;
            case AltE:
            case AltX: leave_ = true; break;
            default: break;
        }
    }

    enum class Applied { Kept, Removed, Refused };

    // Applies the edit line to QSO k: kept with its new words, removed when its call was
    // blanked, or refused when the band is none of the six. Such a band would be logged
    // as 1.8 without a word; the band that is kept is the band's name, as the log writes
    // it, so that the screen, the memory and the log show the same QSO.
    Applied ApplyLine(int k) {
        std::string words = editRow_ + std::string(40, ' ');
        if (words.size() > EditRowCapacity) words.resize(EditRowCapacity);
        const int band = MatchingBand(Fitted(CutWord(words), 3));
        const std::string time = NormaliseTime(CutWord(words));
        const std::string callWord = CutWord(words);
        const std::string sent = WidenedNumber(CutWord(words));
        const std::string receivedWord = CutWord(words);
        // An emptied number received stands for one not read, as a typed "?" does.
        const std::string received = WidenedNumber(receivedWord.empty() ? "?" : receivedWord);
        if (callWord.empty()) {
            anyChanged_ = true;
            RemoveQso(k);
            return Applied::Removed;
        }
        if (band == 0) return Applied::Refused;
        anyChanged_ = true;
        const std::string_view line = LineOf(k);
        // The edit line shows eight characters of the call: a nine-character call whose
        // eight shown characters were left as they were keeps its ninth.
        const std::string oldCall = FittedField(line, QsoLineColumn::Call);
        const std::string call =
            oldCall.back() != ' ' && callWord == oldCall.substr(0, 8) ? oldCall : Fitted(callWord, 9);
        st_.contest.QsoLineStore[k]->line =
            Fitted(FittedField(line, QsoLineColumn::DateAndGap) + std::string(BandName[band]) + " " + time + " " +
                       call + "  " + sent + "    " + received,
                   QsoLine::Capacity);
        return Applied::Kept;
    }

    void RemoveQso(int k) {
        for (int i = k; i < st_.contest.QsoCount; ++i)
            st_.contest.QsoLineStore[i] = std::move(st_.contest.QsoLineStore[i + 1]);
        st_.contest.QsoLineStore[st_.contest.QsoCount].reset();
        --st_.contest.QsoCount;
    }

    // After a removal the QSO the keys went to stays selected (one place lower when it
    // came after the removed one), the window is held within QSOs 1 to QsoCount, and
    // the bottom row shows a QSO whenever QsoCount allows it.
    void AnchorAfterRemoval(int removed) {
        const int count = st_.contest.QsoCount;
        int target = Selected();
        if (target > removed) --target;
        target = std::clamp(target, 1, count);
        firstShown_ = std::min(firstShown_, count - 4);
        if (target < firstShown_) firstShown_ = target;
        if (target > firstShown_ + 4) firstShown_ = target - 4;
        selectedRow_ = target - firstShown_;
    }

    void Finish() {
        OpenPane(con_, LogBox, Blue, LightGray);
        if (anyChanged_) {
            const HourMinute last = RewriteLog(con_, st_, dir_);
            if (last.found) {
                st_.contest.LastHour = static_cast<std::int16_t>(last.hour);
                st_.contest.LastMinute = static_cast<std::uint16_t>(last.minute);
            }
            ShowTourCounters(con_, st_);
            ShowCounters(con_, st_);
            st_.contest.SentNumber = st_.contest.RelayDigits + st_.contest.SentNumber.Sub(3, 2);
            con_.SetWindow(32, 21, 36, 21);
            con_.SetBackColour(LightGray);
            con_.SetTextColour(Blue);
            con_.WriteText(st_.contest.SentNumber);
            ClearStatusBanner(con_, st_);
        }
        ShowLastQsos(con_, st_);
        con_.SetBackColour(LightGray);
    }

    Console& con_;
    ContestState& st_;
    const Folder& dir_;
    int firstShown_ = 0;
    int selectedRow_ = 0;
    int editColumn_ = 1;
    bool lineChanged_ = false;
    bool anyChanged_ = false;
    bool leave_ = false;
    std::string editRow_;
};

}  // namespace

void EditLog(Console& con, ContestState& st, const Folder& dir) {
    if (st.contest.QsoCount == 0) return;
    LogEditor(con, st, dir).Run();
}

std::string CutWord(std::string& line) {
    const std::size_t start = std::min(line.find_first_not_of(' '), line.size());
    const std::size_t end = std::min(line.find(' ', start), line.size());
    std::string word = line.substr(start, std::min<std::size_t>(end - start, 9));
    line.erase(0, end);
    return word;
}

std::string NormaliseTime(std::string_view word) {
    std::string time = Fitted(word, 5);
    const std::size_t blank = time.find(' ');
    if (blank != std::string::npos && blank < 3) time = Fitted(std::string(3 - blank, '0') + time, 5);
    if (time.find(':') == std::string::npos) time = Fitted(time.substr(0, 2) + ":" + time.substr(2), 5);
    return time;
}

}  // namespace talven
