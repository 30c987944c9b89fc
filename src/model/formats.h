// The log's file names, its header, QSO line and footer layouts, the in-memory QSO line,
// the band-from-text rule and the rules by which a log line is read back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talven {

constexpr std::string_view LineEnd = "\r\n";

// The own call as a file base name: every "/" becomes "-", and any byte that could not
// stand in a plain file name of the folder (a control byte) becomes "-" too.
std::string MakeLogBaseName(std::string_view ownCall);
inline std::string LogFileName(std::string_view base) { return std::string(base) + ".all"; }
inline std::string BackupFileName(std::string_view base) { return std::string(base) + ".bak"; }
inline std::string SummaryFileName(std::string_view base) { return std::string(base) + ".sum"; }
inline std::string CabrilloFileName(std::string_view base) { return std::string(base) + ".cbr"; }
inline std::string AdifFileName(std::string_view base) { return std::string(base) + ".adi"; }

// The nine header lines, each ending in CR LF; the station line keeps the call as typed.
std::string LogHeaderText(std::string_view ownCall);
// The three footer lines, each ending in CR LF.
std::string ScoreFooterText(int totalPoints);

// One QSO in the log file: 61 characters (cut to 80), without its line end.
// date11 is MMM.DD.YYYY; call is nine characters; the numbers four each.
std::string MakeLogLine(std::string_view date11, std::string_view band, std::string_view mode,
                        std::string_view time, std::string_view call, std::string_view sent,
                        std::string_view received, char pointMark);
// One QSO as held in memory: 47 characters (cut to 54); date6 is MMM.DD.
std::string MakeQsoLine(std::string_view date6, std::string_view band, std::string_view time,
                        std::string_view call, std::string_view sent, std::string_view received,
                        char pointMark);

// Band 1..6 of a band name, frequency or wavelength; 1 when nothing matches.
int BandFromText(std::string_view text);

// The lines of a file: ends of LF, CR LF or CR, the last line with or without one.
std::vector<std::string_view> SplitLines(std::string_view content);

// A number field read back: four characters, blank-padded, every blank a "0".
std::string ReadNumberField(std::string_view field);

// What the reading rules find in one line of a log.
struct LogLineFields {
    bool hasDate = false;     // the line carries its own date (else the previous one's)
    std::string date;         // up to 11 characters
    int band = 1;
    bool cw = true;           // the mode field begins with "C"
    bool hasTime = false;     // at least 5 characters stood at the time field
    std::string time;         // 5 characters
    bool hourValid = false;
    int hour = 0;
    bool minuteValid = false;
    int minute = 0;
    bool hasCall = false;     // false: the line ends after the time, it is no QSO
    std::string call;         // 9 characters
    std::string sent;         // 4 characters
    std::string received;     // 4 characters
};

// The hour or the minutes of a time text: a number of one or two characters, leading
// blanks allowed; anything else is not valid and counts as 0.
bool ReadTimeNumber(std::string_view digits, int& value);

// Whether a line (at most its first 80 characters are looked at) is a QSO line: longer
// than 55 characters, with a ":" and without "SCORE".
bool IsQsoLine(std::string_view line);
// The fields of a QSO line, found by the blanks between them.
LogLineFields ReadLogLine(std::string_view line);

// The first 80 characters of a line, all a reader looks at.
inline std::string_view ReadableLine(std::string_view line) { return line.substr(0, 80); }

}  // namespace talven
