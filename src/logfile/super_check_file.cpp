// Reading a super check partial file.
#include "logfile/super_check_file.h"

#include <algorithm>
#include <cstring>

#include "model/formats.h"
#include "sys/guarded_read.h"
#include "sys/run_time_error.h"

namespace talven {
namespace {

char Capital(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// An editor's blanks or tabs around a call are no part of it.
std::string_view WithoutOuterBlanks(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    // A line of blanks alone ends here; substr would throw on a start of npos.
    if (first == std::string_view::npos) return {};
    // For two blanks, "K1AB" and a tab, first is 2 and the last is 5, so 4 characters are kept.
    return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

}  // namespace

SuperCheckCalls ParseSuperCheck(std::string_view content) {
    SuperCheckCalls calls;
    if (content.starts_with(Utf8ByteOrderMark)) content.remove_prefix(Utf8ByteOrderMark.size());
    calls.text.reserve(content.size() + 2);
    std::string call;
    for (std::string_view line : SplitLines(content)) {
        line = WithoutOuterBlanks(line);
        // Passed over before the character check, so that comments and headers do not count as
        // left out.
        if (line.empty() || line.starts_with('#') || line.starts_with("!!")) continue;
        // One bad character costs the whole line: two calls with a blank between them add one to
        // linesLeftOut and no call.
        if (!std::ranges::all_of(line, IsCallCharacter)) {
            ++calls.linesLeftOut;
            continue;
        }
        call.clear();
        // The call check builds its one-off texts in capitals and would miss a call kept in lower
        // case.
        for (char c : line) call.push_back(Capital(c));
        calls.Append(call);
    }
    calls.Finish();
    return calls;
}

std::string ReadSuperCheckFile(const std::string& path, SuperCheckCalls& calls) {
    const WholeFile file = ReadFileAtPath(path, SuperCheckSizeLimit);
    if (file.refusal != FileRefusal::None) return RefusalReason(file.refusal, SuperCheckSizeLimit);
    if (file.err != 0) return std::strerror(file.err);
    // Reached only after both checks, so a failed read leaves the caller's calls as they were. The
    // assignment replaces the whole object, so path is set after it.
    calls = ParseSuperCheck(file.content);
    calls.path = path;
    return "";
}

}  // namespace talven
