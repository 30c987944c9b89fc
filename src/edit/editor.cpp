// The log editor.
#include "edit/editor.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "console/keys.h"
#include "core/contact_reports.h"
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

// The note on a band not taken stands after " LOG EDITION:" while the editor is open, and
// on the log box's bottom edge under the status line's alert area once it is left.
constexpr int EditorNoteX = 18;
constexpr int MainNoteEndX = 55;
constexpr int LogBoxEdgeRow = 22;

std::string NoBandNote(std::string_view typed, int keptBand) {
    return WithoutTrailingBlanks(typed) + " is no band: the QSO stays on " + WithoutTrailingBlanks(BandName[keptBand]);
}

// The note in the alerts' colours, a blank either side; the closing blank is the pane's
// own, as a character written in a one-row window's last column would scroll it away.
void ShowNote(Console& con, int x, int y, std::string_view note) {
    OpenPane(con, x, y, x + static_cast<int>(note.size()) + 1, y, LightGray, Red);
    con.WriteText(" " + std::string(note));
}

bool InsertsAnywhere(std::uint8_t key) {
    return key == ' ' || key == '?' || key == '/' || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
}

class LogEditor {
public:
    LogEditor(Console& con, ContestState& st, const Folder& dir, Broadcaster* told)
        : con_(con), st_(st), dir_(dir), told_(told) {}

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
            if (!bandNote_.empty()) ShowNote(con_, EditorNoteX, LogBox.y1, bandNote_);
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
        if (!bandNote_.empty()) ClearEditorNote();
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

    enum class Applied { Kept, Removed };

    // Applies the edit line to QSO k: kept with its new words, or removed when its call
    // was blanked. A band the log knows under another name (metres, kHz) is kept under
    // the band's name, as the log writes it, so that the screen, the memory and the log
    // show the same QSO. A band that is none of the six would be logged as 1.8 without a
    // word: the QSO keeps the band it had, takes the rest of the line, and the note says so.
    Applied ApplyLine(int k) {
        std::string words = editRow_ + std::string(40, ' ');
        if (words.size() > EditRowCapacity) words.resize(EditRowCapacity);
        const std::string bandWord = Fitted(CutWord(words), 3);
        const std::string time = NormaliseTime(CutWord(words));
        const std::string callWord = CutWord(words);
        const std::string sent = WidenedNumber(CutWord(words));
        const std::string receivedWord = CutWord(words);
        // An emptied number received stands for one not read, as a typed "?" does.
        const std::string received = WidenedNumber(receivedWord.empty() ? "?" : receivedWord);
        const StoredQso& before = *st_.contest.QsoLineStore[k];
        if (callWord.empty()) {
            anyChanged_ = true;
            removed_.emplace_back(before.tag, LogLineOfStored(st_, before));
            RemoveQso(k);
            return Applied::Removed;
        }
        anyChanged_ = true;
        if (std::none_of(edited_.begin(), edited_.end(), [&](const auto& e) { return e.first == before.tag.id; }))
            edited_.emplace_back(before.tag.id, LogLineOfStored(st_, before));
        const std::string_view line = LineOf(k);
        const int typedBand = MatchingBand(bandWord);
        const std::string band =
            typedBand != 0 ? std::string(BandName[typedBand]) : FittedField(line, QsoLineColumn::Band);
        if (typedBand == 0) bandNote_ = NoBandNote(bandWord, BandFromText(band));
        // The edit line shows eight characters of the call: a nine-character call whose
        // eight shown characters were left as they were keeps its ninth.
        const std::string oldCall = FittedField(line, QsoLineColumn::Call);
        const std::string call =
            oldCall.back() != ' ' && callWord == oldCall.substr(0, 8) ? oldCall : Fitted(callWord, 9);
        st_.contest.QsoLineStore[k]->line = Fitted(FittedField(line, QsoLineColumn::DateAndGap) + band + " " + time +
                                                       " " + call + "  " + sent + "    " + received,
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
            ReportChanges();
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
        if (!bandNote_.empty()) {
            ShowNote(con_, MainNoteEndX + 1 - static_cast<int>(bandNote_.size()) - 2, LogBoxEdgeRow, bandNote_);
            st_.entry.EditorNoteShown = 1;
        }
        con_.SetBackColour(LightGray);
    }

    void ClearEditorNote() {
        OpenPane(con_, EditorNoteX, LogBox.y1, LogBox.x2, LogBox.y1, Cyan, White);
        bandNote_.clear();
    }

    // The station's other programs hear of each QSO edited, as the rewrite left it, and of
    // each one removed.
    void ReportChanges() {
        if (told_ == nullptr) return;
        for (const auto& [id, oldLine] : edited_) {
            for (int i = 1; i <= st_.contest.QsoCount; ++i) {
                const StoredQso& qso = *st_.contest.QsoLineStore[i];
                if (qso.tag.id != id) continue;
                const std::string line = LogLineOfStored(st_, qso);
                if (line != oldLine) ReportContact(*told_, st_, ContactKind::Edited, line, qso.tag, oldLine);
            }
        }
        for (const auto& [tag, line] : removed_) ReportContact(*told_, st_, ContactKind::Deleted, line, tag);
    }

    Console& con_;
    ContestState& st_;
    const Folder& dir_;
    Broadcaster* told_;
    // The QSOs edited, by identifier, with their log lines before the first edit; the
    // QSOs removed, with their tags and lines.
    std::vector<std::pair<std::uint64_t, std::string>> edited_;
    std::vector<std::pair<QsoTag, std::string>> removed_;
    int firstShown_ = 0;
    int selectedRow_ = 0;
    int editColumn_ = 1;
    bool lineChanged_ = false;
    bool anyChanged_ = false;
    bool leave_ = false;
    std::string editRow_;
    // What the operator is told of the row last applied, until his next key.
    std::string bandNote_;
};

}  // namespace

void EditLog(Console& con, ContestState& st, const Folder& dir, Broadcaster* told) {
    if (st.contest.QsoCount == 0) return;
    LogEditor(con, st, dir, told).Run();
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
