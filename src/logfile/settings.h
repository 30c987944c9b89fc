// The station's settings file: INI-style sections of key = value lines, each section and
// key declared in a table with the check its values must pass and how they are applied.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace talven {

// Why a value is refused, or an empty text when it is good.
using SettingCheck = std::string (*)(std::string_view value);

// One key of a section, declared once: its name, a line for --help and the manual, the
// check its value must pass, how a good value is applied to what the settings set, and the
// value it has when the file does not give it, as --help shows it (nullptr: none).
template <class Target>
struct SettingKey {
    std::string_view name;
    std::string_view meaning;
    SettingCheck check;
    void (*apply)(Target& target, std::string_view value);
    std::string (*shownDefault)() = nullptr;
};

template <class Target>
struct SettingSection {
    std::string_view name;
    std::span<const SettingKey<Target>> keys;
};

// What the reader needs of the declared sections, whatever their values are applied to.
class SettingsLayout {
public:
    virtual ~SettingsLayout() = default;
    virtual bool HasSection(std::string_view section) const = 0;
    // The check of key in section; nullptr when the section has no such key.
    virtual SettingCheck CheckOf(std::string_view section, std::string_view key) const = 0;
};

template <class Target>
class DeclaredSections final : public SettingsLayout {
public:
    explicit DeclaredSections(std::span<const SettingSection<Target>> sections) : sections_(sections) {}

    bool HasSection(std::string_view section) const override { return Find(section) != nullptr; }
    SettingCheck CheckOf(std::string_view section, std::string_view key) const override {
        if (const SettingSection<Target>* found = Find(section))
            for (const SettingKey<Target>& declared : found->keys)
                if (declared.name == key) return declared.check;
        return nullptr;
    }

private:
    const SettingSection<Target>* Find(std::string_view name) const {
        for (const SettingSection<Target>& section : sections_)
            if (section.name == name) return &section;
        return nullptr;
    }

    std::span<const SettingSection<Target>> sections_;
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
SettingsRead ParseSettings(std::string_view text, const SettingsLayout& layout);
template <class Target>
SettingsRead ParseSettings(std::string_view text, std::span<const SettingSection<Target>> sections) {
    return ParseSettings(text, DeclaredSections<Target>(sections));
}

// Reads the settings file at path. A missing file gives no settings unless it is required
// (named by the operator), when it is an error like any other.
SettingsRead ReadSettingsFile(const std::string& path, bool required, const SettingsLayout& layout);
template <class Target>
SettingsRead ReadSettingsFile(const std::string& path, bool required,
                              std::span<const SettingSection<Target>> sections) {
    return ReadSettingsFile(path, required, DeclaredSections<Target>(sections));
}

// Applies every value the settings give to target, each as its key says, section by
// section in the order they are declared.
template <class Target>
void ApplySettings(const Settings& settings, std::span<const SettingSection<Target>> sections, Target& target) {
    for (const SettingSection<Target>& section : sections)
        for (const SettingKey<Target>& key : section.keys)
            if (const std::optional<std::string_view> value = settings.Value(section.name, key.name))
                key.apply(target, *value);
}

// "FILE:LINE: REASON", as compilers and editors point at a line.
std::string SettingsErrorMessage(const std::string& path, const SettingsRead& read);

}  // namespace talven
