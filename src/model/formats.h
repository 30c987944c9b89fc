// The log's file names, its header, QSO line and footer layouts, the in-memory QSO line,
// the band-from-text rule and the rules by which a log line is read back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/text.h"

namespace talven {

constexpr std::string_view LineEnd = "\r\n";

// The own call as a file base name: every "/" becomes "-", and so does every control
// character (C0, DEL, C1 in UTF-8 or as a raw byte), which a name printed to the terminal
// or shown by another program would carry to it.
std::string MakeLogBaseName(std::string_view ownCall);
inline std::string LogFileName(std::string_view base) { return std::string(base) + ".all"; }
inline std::string BackupFileName(std::string_view base) { return std::string(base) + ".bak"; }
inline std::string SummaryFileName(std::string_view base) { return std::string(base) + ".sum"; }
inline std::string CabrilloFileName(std::string_view base) { return std::string(base) + ".cbr"; }
inline std::string AdifFileName(std::string_view base) { return std::string(base) + ".adi"; }

// The most of a log or its backup that is read: a contest's log is some hundred
// kilobytes, and anything near this is not one.
constexpr std::size_t LogSizeLimit = std::size_t{64} << 20;
// The shortest line a reader takes for a QSO, without its line end.
constexpr std::size_t ShortestQsoLine = 56;

// The nine header lines, each ending in CR LF; the station line keeps the call as typed.
std::string LogHeaderText(std::string_view ownCall);
// The three footer lines, each ending in CR LF.
std::string ScoreFooterText(int totalPoints);

// Where a field stands in a fixed-column line: its first character (1-based) and width.
struct Column {
    std::size_t start;
    std::size_t width;
};

// The characters of line in column (fewer, or none, where the line is shorter).
inline std::string_view Field(std::string_view line, Column column) { return Copy(line, column.start, column.width); }
// The field blank-padded to its whole width, as a short line is read.
inline std::string FittedField(std::string_view line, Column column) {
    return Fitted(Field(line, column), column.width);
}

// The columns of a log line, as MakeLogLine builds it.
namespace LogLineColumn {
constexpr Column Date{1, 11};
constexpr Column Band{14, 3};
constexpr Column Mode{19, 2};
constexpr Column Time{23, 5};
constexpr Column Call{30, 9};
constexpr Column Sent{42, 4};
constexpr Column Received{51, 4};
constexpr Column PointMark{61, 1};
}  // namespace LogLineColumn

// The parts of a log line's date, MMM.DD.YYYY; the first six are the QSO line's date.
namespace LogDateColumn {
constexpr Column MonthAndDay{1, 6};
constexpr Column Day{5, 2};
constexpr Column Year{8, 4};
}  // namespace LogDateColumn

// The parts of a time text, hh:mm.
namespace TimeColumn {
constexpr Column Hour{1, 2};
constexpr Column Minute{4, 2};
}  // namespace TimeColumn

// The columns of a QSO line, as MakeQsoLine builds it, and the stretches of it that the
// lists on the screen show.
namespace QsoLineColumn {
constexpr Column Date{1, 6};
constexpr Column DateAndGap{1, 9};
constexpr Column Band{10, 3};
constexpr Column Time{14, 5};
constexpr Column Call{20, 9};
// The eight characters that name the station; a ninth plays no part in finding it.
constexpr Column Station{20, 8};
constexpr Column Sent{31, 4};
constexpr Column Received{39, 4};
// All before the blanks that lead to the point mark.
constexpr Column BeforeMark{1, 44};
constexpr Column PointMark{47, 1};
// The last two characters sent, the number received and a blank: the exchange the
// duplicate and Alt+D lists show.
constexpr Column Exchange{33, 11};
// The last-QSO list and the editor's list show the line without its date: the blanks,
// band and time, then from the blank before the call on.
constexpr Column BandAndTime{7, 12};
constexpr Column ListedRest{19, 31};
constexpr Column EditedRest{19, 35};
}  // namespace QsoLineColumn

// One QSO in the log file: 61 characters (cut to 80), without its line end.
// date11 is MMM.DD.YYYY; call is nine characters; the numbers four each.
std::string MakeLogLine(std::string_view date11, std::string_view band, std::string_view mode, std::string_view time,
                        std::string_view call, std::string_view sent, std::string_view received, char pointMark);
// One QSO as held in memory: 47 characters (cut to 54); date6 is MMM.DD.
std::string MakeQsoLine(std::string_view date6, std::string_view band, std::string_view time, std::string_view call,
                        std::string_view sent, std::string_view received, char pointMark);

// Band 1..6 of a band name, frequency or wavelength; 0 when nothing matches.
int MatchingBand(std::string_view text);
// The same, but band 1 when nothing matches, as the log's readers take such a text.
int BandFromText(std::string_view text);

// The lines of a file: ends of LF, CR LF or CR, the last line with or without one.
std::vector<std::string_view> SplitLines(std::string_view content);
// The byte-order mark an editor may save a list of calls in UTF-8 with.
inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";
// A letter of either case, a digit or "/": what a call in a list of calls is made of.
inline bool IsCallCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/';
}

// A number field read back: four characters, blank-padded, every blank a "0".
std::string ReadNumberField(std::string_view field);

// What the reading rules find in one line of a log.
struct LogLineFields {
    bool hasDate = false;  // the line carries its own date (else the previous one's)
    std::string date;      // up to 11 characters
    int band = 1;
    bool cw = true;        // the mode field begins with "C"
    bool hasTime = false;  // at least 5 characters stood at the time field
    std::string time;      // 5 characters
    bool hourValid = false;
    int hour = 0;
    bool minuteValid = false;
    int minute = 0;
    bool hasCall = false;  // false: the line ends after the time, it is no QSO
    std::string call;      // 9 characters
    std::string sent;      // 4 characters
    std::string received;  // 4 characters
    char pointMark = '1';  // the point mark column; "1" for a line too short to hold it
};

// The hour or the minutes of a time text: a number of one or two characters, leading
// blanks allowed; anything else is not valid and counts as 0.
bool ReadTimeNumber(std::string_view digits, int& value);

// Whether a line (at most its first 80 characters are looked at) is a QSO line: of at
// least ShortestQsoLine characters, with a ":" and without "SCORE".
bool IsQsoLine(std::string_view line);
// The fields of a QSO line, found by the blanks between them.
LogLineFields ReadLogLine(std::string_view line);

// The first 80 characters of a line, all a reader looks at.
inline std::string_view ReadableLine(std::string_view line) { return line.substr(0, 80); }

}  // namespace talven
