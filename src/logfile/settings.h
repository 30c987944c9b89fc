// The station's settings file: INI-style sections of key = value lines, each section and
// key declared in a table with the check its values must pass.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace talven {

// Why a value is refused, or an empty text when it is good.
using SettingCheck = std::string (*)(std::string_view value);

struct SettingKey {
    std::string_view name;
    std::string_view meaning;  // one line, for --help and the manual
    SettingCheck check;
};

struct SettingSection {
    std::string_view name;
    std::span<const SettingKey> keys;
};

// The values a settings file gave, every one of them declared and checked.
class Settings {
public:
    std::optional<std::string_view> Value(std::string_view section, std::string_view key) const;
    bool Set(std::string_view section, std::string_view key, std::string_view value);  // false: given twice

private:
    std::map<std::string, std::string, std::less<>> values_;  // by "section.key"
};

struct SettingsRead {
    Settings settings;
    int errorLine = 0;  // the line the error is on; 0 for the file as a whole
    std::string error;  // empty when the file was good
};

// Reads the text of a settings file against the declared sections.
SettingsRead ParseSettings(std::string_view text, std::span<const SettingSection> sections);

// Reads the settings file at path. A missing file gives no settings unless it is required
// (named by the operator), when it is an error like any other.
SettingsRead ReadSettingsFile(const std::string& path, bool required, std::span<const SettingSection> sections);

// "FILE:LINE: REASON", as compilers and editors point at a line.
std::string SettingsErrorMessage(const std::string& path, const SettingsRead& read);

}  // namespace talven
