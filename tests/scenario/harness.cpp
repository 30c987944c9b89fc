// The scenario harness.
#include "scenario/harness.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>

#include "app/main_loop.h"
#include "console/keys.h"

namespace talven::testing {

namespace {

// Works either on a temporary folder it owns or on a path it is given. Read, Write and Exists go
// to the disk on each call, so they see what the program wrote through folder_.
class DiskFiles final : public RunFiles {
public:
    DiskFiles() : own_(std::in_place), path_(own_->path()), folder_(path_) {}
    explicit DiskFiles(const std::string& path) : path_(path), folder_(path_) {}
    Folder& folder() override { return folder_; }
    // A file that can't be opened reads as an empty string; Exists tells a missing file from an
    // empty one.
    std::string Read(const std::string& name) const override {
        std::ifstream in(path_ + "/" + name, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }
    void Write(const std::string& name, std::string_view content) override {
        std::ofstream out(path_ + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
    }
    bool Exists(const std::string& name) const override { return std::filesystem::exists(path_ + "/" + name); }
    const std::string& Path() const override { return path_; }

private:
    // Declared first because path_ is taken from it and folder_ from path_; it is also destroyed
    // last. Empty for a given path, which therefore outlives the run.
    std::optional<TempFolder> own_;
    std::string path_;
    SystemFolder folder_;
};

}  // namespace

const std::string& MemoryFiles::Path() const {
    throw std::logic_error("this run's folder is in memory: give the test RunFiles::OnDisk() for a path");
}

std::shared_ptr<RunFiles> RunFiles::InMemory() { return std::make_shared<MemoryFiles>(); }
std::shared_ptr<RunFiles> RunFiles::OnDisk() { return std::make_shared<DiskFiles>(); }
std::shared_ptr<RunFiles> RunFiles::OnDisk(const std::string& path) { return std::make_shared<DiskFiles>(path); }

Scenario::Scenario(int year, int month, int day, int hour, int minute, int second)
    : Scenario(RunFiles::InMemory(), year, month, day, hour, minute, second) {}

// Members are built in the header's order, so memory has its default 500000 before lg is handed
// it.
Scenario::Scenario(std::shared_ptr<RunFiles> runFiles, int year, int month, int day, int hour, int minute, int second)
    : files(std::move(runFiles)), con(year, month, day, hour, minute, second),
      lg(std::make_unique<Logger>(con, files->folder(), memory)) {}

HeadlessConsole& Scenario::StartUp(std::string_view ownCall, std::string_view sentNumber, bool logExists) {
    con.Type(" ");
    con.Type(ownCall).Key(EnterCode);
    // With the defaults this key is the 8th of 14 steps; with a log there are 13.
    if (!logExists) con.Type(" ");
    con.Key(EscCode).Type(sentNumber).Key(EnterCode);
    return con;
}

std::optional<ProgramExit> RunScript(HeadlessConsole& con, const std::function<void()>& program) {
    try {
        program();
    } catch (const ScriptEnd&) {
        // Running out of script is the normal end of a run that never quits, so it gives no exit.
        return std::nullopt;
    } catch (const ProgramExit& end) {
        // A quit on the last scripted key passes. The failure is non-fatal, so the exit is still
        // returned.
        if (!con.ScriptDone()) {
            ADD_FAILURE() << "the program ended with code " << end.code << " before the end of its script, at "
                          << con.NextStepText();
        }
        return end;
    }
    if (!con.ScriptDone())
        ADD_FAILURE() << "the program returned before the end of its script, at " << con.NextStepText();
    return std::nullopt;
}

void Scenario::Run() {
    // Other exceptions pass through and leave exit unchanged. lg is read only now, so a test may
    // replace it beforehand.
    exit = RunScript(con, [this] { RunProgram(*lg); });
}

}  // namespace talven::testing
