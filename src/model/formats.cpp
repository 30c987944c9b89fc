// Building and reading the log's lines.
#include "model/formats.h"

#include <cstdint>

#include "model/control_characters.h"
#include "model/state.h"
#include "model/text.h"

namespace talven {

// Walks ownCall by whole characters, so a two-byte control character becomes one "-" and other
// multi-byte characters are copied intact: "Q1ABC/P" gives "Q1ABC-P". An empty call gives an empty
// name.
std::string MakeLogBaseName(std::string_view ownCall) {
    std::string base;
    for (std::size_t at = 0; at < ownCall.size();) {
        const ReadCharacter c = CharacterAt(ownCall, at);
        if (c.control || ownCall[at] == '/') base += '-';
        else base += ownCall.substr(at, c.length);
        at += c.length;
    }
    return base;
}

std::string LogHeaderText(std::string_view ownCall) {
    const std::string rule(68, '_');
    std::string text;
    text.append("Contest: TALVEN CONTEST").append(LineEnd);
    text.append("Station: ").append(ownCall).append(LineEnd);
    text.append("LOG for ALL BANDs").append(LineEnd);
    text.append(rule).append(LineEnd);
    text.append(LineEnd);
    text.append("DATE         BAND MODE UT    STN        SENT     RCVD     QSO  MULT").append(LineEnd);
    // 58 blanks put "pts" in columns 59 to 61, so that its last letter stands over
    // LogLineColumn::PointMark.
    text.append(std::string(58, ' ')).append("pts").append(LineEnd);
    text.append(rule).append(LineEnd);
    text.append(LineEnd);
    return text;
}

// The first append ends the rule, the second makes the empty line. The total line holds a ":", so
// it is the word "SCORE" by which IsQsoLine tells it from a QSO.
std::string ScoreFooterText(int totalPoints) {
    std::string text(68, '_');
    text.append(LineEnd).append(LineEnd);
    text.append("TOTAL SCORE:").append(RightAligned(totalPoints, 49)).append(LineEnd);
    return text;
}

// Nothing is padded here: each argument must already have its full width, or all fields after it
// leave the places in LogLineColumn. With full widths the call starts at 11+2+3+2+2+2+5+2+1 = 30.
// A change to the gaps must be made in LogLineColumn too.
std::string MakeLogLine(std::string_view date11, std::string_view band, std::string_view mode, std::string_view time,
                        std::string_view call, std::string_view sent, std::string_view received, char pointMark) {
    std::string line;
    line.append(date11).append("  ").append(band).append("  ").append(mode).append("  ");
    line.append(time).append("  ").append(call).append("   ").append(sent).append("     ");
    line.append(received).append("      ").push_back(pointMark);
    return Text<80>(line).str();
}

// Takes full-width arguments as MakeLogLine does, but with other gaps, those of QsoLineColumn: the
// call starts at 6+3+3+1+5+1+1 = 20.
std::string MakeQsoLine(std::string_view date6, std::string_view band, std::string_view time, std::string_view call,
                        std::string_view sent, std::string_view received, char pointMark) {
    std::string line;
    line.append(date6).append("   ").append(band).append(" ").append(time).append(" ");
    line.append(call).append("  ").append(sent).append("    ").append(received).append("    ");
    line.push_back(pointMark);
    return Text<54>(line).str();
}

// Bands are tried in ascending order, so the lowest band with a fitting prefix wins. Since text is
// cut to three characters first, a longer prefix could not match.
int MatchingBand(std::string_view text) {
    text = text.substr(0, 3);
    for (int band = 1; band <= BandCount; ++band)
        for (std::string_view prefix : Bands[band].prefixes)
            if (text.starts_with(prefix)) return band;
    return 0;
}

int BandFromText(std::string_view text) {
    const int band = MatchingBand(text);
    return band != 0 ? band : 1;
}

// The lines are views into content, which must outlive them. "A\r\n\nB" gives "A", an empty line
// and "B"; empty content gives no lines.
std::vector<std::string_view> SplitLines(std::string_view content) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (content[i] != '\r' && content[i] != '\n') continue;
        lines.push_back(content.substr(start, i - start));
        // Steps over the LF of a CR LF pair, which would otherwise add an empty line after each
        // line.
        if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < content.size()) lines.push_back(content.substr(start));
    return lines;
}

// "  59" becomes "0059", and an empty field "0000".
std::string ReadNumberField(std::string_view field) {
    std::string number(field.substr(0, 4));
    number.resize(4, ' ');
    for (char& c : number)
        if (c == ' ') c = '0';
    return number;
}

// " 7" gives 7, but "7 " fails, as only leading blanks are dropped. The range is not checked, and
// the length must be kept short by the caller, as ReadLogLine does with two characters.
bool ReadTimeNumber(std::string_view digits, int& value) {
    value = 0;
    while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
    if (digits.empty()) return false;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            value = 0;
            return false;
        }
        value = value * 10 + (c - '0');
    }
    return true;
}

bool IsQsoLine(std::string_view line) {
    line = ReadableLine(line);
    return line.size() >= ShortestQsoLine && line.find(':') != std::string_view::npos &&
           line.find("SCORE") == std::string_view::npos;
}

namespace {

void DropLeadingBlanks(std::string_view& rest) {
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
}

// Drops everything up to the first blank and the blanks after it.
void SkipField(std::string_view& rest) {
    // rest must start at a field: if it starts with a blank, only blanks are dropped. Without a
    // blank the field is the last one, and rest becomes empty.
    std::size_t blank = rest.find(' ');
    rest.remove_prefix(blank == std::string_view::npos ? rest.size() : blank);
    DropLeadingBlanks(rest);
}

bool AllBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// Columns of a log line counted from the call's first character: nine for the call,
// three blanks, four for the sent number, five blanks, then the received number.
constexpr std::size_t CallWidth = LogLineColumn::Call.width;
// 1-based like the columns it comes from: 51 - 30 + 1 = 22, so the index into rest is 21.
constexpr std::size_t ReceivedColumn = LogLineColumn::Received.start - LogLineColumn::Call.start + 1;

}  // namespace

// rest shrinks from the front as fields are read, so their order here must be that of the line. A
// line that ends early leaves the remaining fields at their defaults.
LogLineFields ReadLogLine(std::string_view line) {
    LogLineFields fields;
    std::string_view rest = ReadableLine(line);
    // Read before anything is dropped from rest, while its positions are still the columns of the
    // line.
    if (const std::string_view mark = Field(rest, LogLineColumn::PointMark); !mark.empty()) fields.pointMark = mark[0];
    DropLeadingBlanks(rest);

    // The initials of the English month names all lie between A (April) and S (September).
    if (!rest.empty() && rest.front() >= 'A' && rest.front() <= 'S') {
        fields.hasDate = true;
        fields.date = std::string(rest.substr(0, 11));
    }
    SkipField(rest);

    fields.band = BandFromText(rest.substr(0, 3));
    SkipField(rest);

    fields.cw = !rest.empty() && rest.front() == 'C';
    SkipField(rest);

    if (rest.size() >= 5) {
        fields.hasTime = true;
        fields.time = std::string(rest.substr(0, 5));
        fields.hourValid = ReadTimeNumber(rest.substr(0, 2), fields.hour);
        fields.minuteValid = ReadTimeNumber(rest.substr(3, 2), fields.minute);
    }
    SkipField(rest);

    // Nine characters of call and the three blanks after it are the least that counts as a call.
    if (rest.size() < 12) return fields;
    fields.hasCall = true;
    fields.call = std::string(rest.substr(0, 9));

    // A sent number blanked out in a log line leaves its columns empty; the received
    // number then still stands in its own column and is read from there, not taken for
    // the sent number.
    if (rest.size() >= ReceivedColumn && AllBlank(rest.substr(CallWidth, ReceivedColumn - 1 - CallWidth)) &&
        rest[ReceivedColumn - 1] != ' ') {
        // The empty field reads as "0000". SkipField would have run over the blank columns and
        // stopped at the received number.
        fields.sent = ReadNumberField("");
        fields.received = ReadNumberField(rest.substr(ReceivedColumn - 1, 4));
        return fields;
    }
    SkipField(rest);
    fields.sent = ReadNumberField(rest.substr(0, 4));
    SkipField(rest);
    fields.received = ReadNumberField(rest.substr(0, 4));
    return fields;
}

}  // namespace talven
