// Running the whole logger on the headless console, on a folder in memory (or on the disk
// where a test needs it), and reading back its screen, state and files.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/logger.h"
#include "console/headless_console.h"
#include "support/temp_folder.h"
#include "sys/memory.h"
#include "sys/memory_folder.h"
#include "sys/program_exit.h"
#include "sys/system_folder.h"

namespace talven::testing {

using support::TempFolder;

class FixedMemory : public MemoryGauge {
public:
    explicit FixedMemory(std::uint64_t bytes) : bytes_(bytes) {}
    std::uint64_t LargestFreeBlock() override { return bytes_; }
    std::uint64_t bytes_;
};

// Where the files of one or more runs are: a folder in memory, or one on the disk for the
// tests of what only a disk does (modes, directories in the way, another process).
class RunFiles {
public:
    virtual ~RunFiles() = default;
    static std::shared_ptr<RunFiles> InMemory();
    // A fresh temporary folder, removed at the end.
    static std::shared_ptr<RunFiles> OnDisk();
    // A folder that is already there, left as it is at the end.
    static std::shared_ptr<RunFiles> OnDisk(const std::string& path);

    // The folder the program is handed.
    virtual Folder& folder() = 0;
    virtual std::string Read(const std::string& name) const = 0;
    virtual void Write(const std::string& name, std::string_view content) = 0;
    virtual bool Exists(const std::string& name) const = 0;
    // The folder's path on the disk; a folder in memory has none, and asking ends the test.
    virtual const std::string& Path() const = 0;
};

// A folder in memory, shared by the runs handed it.
class MemoryFiles : public RunFiles {
public:
    Folder& folder() override { return memory_; }
    std::string Read(const std::string& name) const override { return memory_.Read(name); }
    void Write(const std::string& name, std::string_view content) override {
        memory_.Write(name, std::string(content));
    }
    bool Exists(const std::string& name) const override { return memory_.Has(name); }
    const std::string& Path() const override;
    MemoryFolder& memory() { return memory_; }

private:
    MemoryFolder memory_;
};

// Runs program (the logger, or a part of it) on con until the script is used up or the
// program ends, and gives the end's exit, if it ended. A program that ends before the
// script is used up fails the test, naming the step it stopped at: every check scripted
// after that step would otherwise pass without running.
std::optional<ProgramExit> RunScript(HeadlessConsole& con, const std::function<void()>& program);

// One run of the program. Script the keys on con, then Run().
class Scenario {
public:
    // The virtual clock starts at this UTC moment (default 2026-12-22 10:05:00), on a
    // folder in memory of the run's own.
    explicit Scenario(int year = 2026, int month = 12, int day = 22, int hour = 10, int minute = 5, int second = 0);
    // A run on the given files: those of an earlier run, or a folder on the disk.
    explicit Scenario(std::shared_ptr<RunFiles> runFiles, int year = 2026, int month = 12, int day = 22, int hour = 10,
                      int minute = 5, int second = 0);

    // The keys of the start-up dialogue: any key at the memory prompt, the own call and
    // Enter, a key for "log is not found" when there is no log, and the number to send.
    HeadlessConsole& StartUp(std::string_view ownCall = "Q1ABC", std::string_view sentNumber = "0001",
                             bool logExists = false);

    // Runs the program until the script is used up or the program ends (RunScript).
    void Run();
    bool Ended() const { return exit.has_value(); }
    int ExitCode() const { return exit ? exit->code : -1; }

    std::string ReadFile(const std::string& name) const { return files->Read(name); }
    void WriteFile(const std::string& name, std::string_view content) const { files->Write(name, content); }
    bool FileExists(const std::string& name) const { return files->Exists(name); }
    const std::string& FolderPath() const { return files->Path(); }
    std::string FilePath(const std::string& name) const { return FolderPath() + "/" + name; }

    // The glyphs of screen row y, columns x1..x2.
    std::string Row(int y, int x1 = 1, int x2 = 80) const { return con.screen.RowText(y, x1, x2); }
    Attribute AttrAt(int x, int y) const { return con.screen.At(x, y).attr; }
    int TextColourAt(int x, int y) const { return AttrAt(x, y).text(); }
    int BackColourAt(int x, int y) const { return AttrAt(x, y).back(); }

    ContestState& st() { return lg->st; }

    std::shared_ptr<RunFiles> files;
    HeadlessConsole con;
    FixedMemory memory{500000};
    std::unique_ptr<Logger> lg;
    std::optional<ProgramExit> exit;
};

}  // namespace talven::testing
