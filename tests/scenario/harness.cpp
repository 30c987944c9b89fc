// The scenario harness.
#include "scenario/harness.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/main_loop.h"
#include "console/keys.h"

namespace talven::testing {

Scenario::Scenario(int year, int month, int day, int hour, int minute, int second)
    : ownFolder(std::in_place), folderPath(ownFolder->path()), con(year, month, day, hour, minute, second),
      folder(folderPath), lg(std::make_unique<Logger>(con, folder, memory)) {}

Scenario::Scenario(const std::string& existingFolder, int year, int month, int day, int hour, int minute, int second)
    : folderPath(existingFolder), con(year, month, day, hour, minute, second), folder(folderPath),
      lg(std::make_unique<Logger>(con, folder, memory)) {}

HeadlessConsole& Scenario::StartUp(std::string_view ownCall, std::string_view sentNumber, bool logExists) {
    con.Type(" ");
    con.Type(ownCall).Key(EnterCode);
    if (!logExists) con.Type(" ");
    con.Key(EscCode).Type(sentNumber).Key(EnterCode);
    return con;
}

void Scenario::Run() {
    try {
        RunProgram(*lg);
    } catch (const ScriptEnd&) {
    } catch (const ProgramExit& end) {
        exit = end;
    }
}

std::string Scenario::ReadFile(const std::string& name) const {
    std::ifstream in(FilePath(name), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void Scenario::WriteFile(const std::string& name, std::string_view content) const {
    std::ofstream out(FilePath(name), std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

bool Scenario::FileExists(const std::string& name) const { return std::filesystem::exists(FilePath(name)); }

}  // namespace talven::testing
