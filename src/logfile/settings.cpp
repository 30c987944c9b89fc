// Reading the station's settings file.
#include "logfile/settings.h"

#include <cerrno>
#include <cstring>

#include "console/utf8.h"
#include "sys/guarded_read.h"
#include "sys/run_time_error.h"

namespace talven {
namespace {

constexpr std::string_view Blanks = " \t";
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// A settings file is a few dozen lines; anything larger is not one.
constexpr std::size_t SettingsSizeLimit = std::size_t{1} << 20;

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// A line that would reach the terminal as a control sequence when an error quotes it is
// refused before anything of it is shown.
std::string CheckLineText(std::string_view line) {
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t length = Utf8CharacterLength(line.substr(i));
        if (length == 0) return "not UTF-8 text";
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (length == 1 && ((c < 0x20 && c != '\t') || c == 0x7F)) return "a control character";
        i += length;
    }
    return "";
}

// The line without its comment: a "#" that starts the line or follows a blank starts one,
// as in the INI files users know, so that a value can be followed by a note.
std::string_view WithoutComment(std::string_view line) {
    for (std::size_t at = line.find('#'); at != std::string_view::npos; at = line.find('#', at + 1))
        if (at == 0 || Blanks.find(line[at - 1]) != std::string_view::npos) return line.substr(0, at);
    return line;
}

// One line against the section it stands in; the reason it is refused, or empty.
std::string ReadLine(std::string_view line, const SettingsLayout& layout, std::string& section, Settings& settings) {
    if (std::string reason = CheckLineText(line); !reason.empty()) return reason;
    line = Trimmed(WithoutComment(line));
    if (line.empty()) return "";
    if (line.front() == '[') {
        if (line.back() != ']') return "a section header without its closing ]";
        const std::string_view name = Trimmed(line.substr(1, line.size() - 2));
        if (!layout.HasSection(name)) return "unknown section [" + std::string(name) + "]";
        section = name;
        return "";
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return "neither [section], key = value nor # comment";
    const std::string_view name = Trimmed(line.substr(0, equals));
    const std::string_view value = Trimmed(line.substr(equals + 1));
    if (name.empty()) return "no key before =";
    if (section.empty()) return "key " + std::string(name) + " before any [section]";
    const SettingCheck check = layout.CheckOf(section, name);
    if (check == nullptr) return "unknown key " + std::string(name) + " in [" + section + "]";
    // A "#" run on from the value would be taken as part of it: said as what it is, and
    // never as a bad address or number.
    if (value.find('#') != std::string_view::npos)
        return "a \"#\" in the value of " + std::string(name) + "; a comment after a value starts with a blank";
    if (std::string reason = check(value); !reason.empty()) return "bad value for " + std::string(name) + ": " + reason;
    if (!settings.Set(section, name, value)) return "key " + std::string(name) + " given twice in [" + section + "]";
    return "";
}

}  // namespace

std::optional<std::string_view> Settings::Value(std::string_view section, std::string_view key) const {
    const auto found = values_.find(std::string(section) + "." + std::string(key));
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

bool Settings::Set(std::string_view section, std::string_view key, std::string_view value) {
    return values_.emplace(std::string(section) + "." + std::string(key), std::string(value)).second;
}

SettingsRead ParseSettings(std::string_view text, const SettingsLayout& layout) {
    SettingsRead read;
    if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
    std::string section;  // none yet
    int number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        // The first error ends the reading: an unknown section's keys are never looked at.
        read.error = ReadLine(line, layout, section, read.settings);
        if (!read.error.empty()) {
            read.errorLine = number;
            return read;
        }
    }
    return read;
}

SettingsRead ReadSettingsFile(const std::string& path, bool required, const SettingsLayout& layout) {
    const WholeFile file = ReadFileAtPath(path, SettingsSizeLimit);
    if (!file.opened && file.err == ENOENT && !required) return {};
    if (file.err != 0) {
        SettingsRead read;
        read.error = file.refusal != FileRefusal::None ? RefusalReason(file.refusal, SettingsSizeLimit)
                                                       : std::strerror(file.err);
        return read;
    }
    return ParseSettings(file.content, layout);
}

std::string SettingsErrorMessage(const std::string& path, const SettingsRead& read) {
    if (read.errorLine == 0) return path + ": " + read.error;
    return path + ":" + std::to_string(read.errorLine) + ": " + read.error;
}

}  // namespace talven
