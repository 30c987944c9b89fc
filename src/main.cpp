// Program entry: the command line and the settings read, the folder locked, the console
// up, the logger run, the terminal restored, the exit code.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>

#include "app/command_line.h"
#include "app/descriptor_budget.h"
#include "app/logger.h"
#include "app/main_loop.h"
#include "app/practice_folder.h"
#include "app/practice_sound.h"
#include "app/settings_sections.h"
#include "console/terminal_console.h"
#include "logfile/exports.h"
#include "logfile/super_check_file.h"
#include "model/control_characters.h"
#include "practice/practice_keyer.h"
#include "screen/practice_view.h"
#include "screen/station_line.h"
#include "station/station_link.h"
#include "station/station_settings.h"
#include "sys/descriptors.h"
#include "sys/folder_lock.h"
#include "sys/memory.h"
#include "sys/program_exit.h"
#include "sys/random_seed.h"
#include "sys/serial_line.h"
#include "sys/system_folder.h"
#include "sys/utc_clock.h"

namespace {

// A failure the program has no run-time error number for.
constexpr int UnexpectedFailureExit = 1;
// A command line that cannot be obeyed.
constexpr int UsageExit = 2;

// Writes a line of the program's to the plain terminal, or wherever the output leads:
// what it names may come from a file or the command line, and no control character in it
// reaches the terminal as one. False when the line could not be written.
bool Say(std::FILE* stream, const std::string& line) {
    // No NUL is left in it to cut it short: that too is written as an escape.
    return std::fprintf(stream, "%s\n", talven::VisibleText(line).c_str()) >= 0 && std::fflush(stream) == 0;
}

// A command line that cannot be obeyed: the reason and the hint to the usage.
int FailUsage(const std::string& message) {
    Say(stderr, "talven: " + message);
    std::fputs(talven::UsageHint().c_str(), stderr);
    return UsageExit;
}

// A terminal that names no type, or the dumb one, cannot place a cursor or colour a cell.
bool FullScreenTerminal() {
    const char* term = std::getenv("TERM");
    return term != nullptr && *term != '\0' && std::string_view(term) != "dumb";
}

int Fail(const std::string& message) {
    Say(stderr, "talven: " + message);
    return UnexpectedFailureExit;
}

// The help or the version, all of it written, or the failure said: a full disk or a
// closed output is no success.
int PrintText(const std::string& text, const char* what) {
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
    const int error = errno;
    return Fail(std::string("cannot write the ") + what + " (" + std::strerror(error) + ")");
}

std::string AlreadyRunning(const talven::FolderLock& lock) {
    std::string message = "talven is already running in this folder";
    if (lock.Holder() != 0) message += " (process " + std::to_string(lock.Holder()) + ")";
    return message;
}

// The moment of the system clock, UT, for the stamp of the exported files.
void ReadUtcNow(talven::CalendarDay& day, talven::ClockTime& time) {
    const talven::UtcMoment now = talven::ReadUtcClock();
    day = {now.year, now.month, now.day};
    time = {now.hour, now.minute, now.second};
}

// Writes the exports of a log file given on the command line, without a terminal; the
// folder of the log is held meanwhile, and refused while a running talven holds it.
int ExportLog(const std::string& logPath, const talven::StationDetails& details) {
    using namespace talven;
    CalendarDay day;
    ClockTime time;
    ReadUtcNow(day, time);
    const ExportResult result = ExportLogFile(logPath, details, day, time);
    if (result.folderHeld) {
        Say(stderr, result.error);
        return UnexpectedFailureExit;
    }
    for (const std::string& written : result.written)
        // A name that cannot be told is a file the user will not find.
        if (!Say(stdout, written))
            return Fail("cannot write the name of " + written + " (" + std::strerror(errno) + ")");
    if (!result.error.empty()) return Fail(result.error);
    return 0;
}

// The practice's folder when none is given: a new dated one.
std::string NewPracticeFolder(std::string& error) {
    talven::CalendarDay day;
    talven::ClockTime time;
    ReadUtcNow(day, time);
    std::string folder = talven::DatedPracticeFolder(day.year, day.month, day.day, time.hour, time.minute, time.second);
    if (folder.empty()) error = "no place for a practice's folder: set HOME or XDG_STATE_HOME, or name a folder";
    else error = talven::MakeFolders(folder);
    return folder;
}

// The practice's sound: the WAV file asked for, else the sound device; without either the
// practice is text, and the station line says so.
std::unique_ptr<talven::SoundOut> OpenPracticeSound(const talven::PracticeSettings& practice, std::string& problem) {
    using namespace talven;
    constexpr int SampleRate = 8000;
    if (!practice.audio) return nullptr;
    std::string failure;
    std::unique_ptr<SoundOut> sound = practice.wavPath.empty() ? OpenSoundDevice(SampleRate, kSoundBuffer, failure)
                                                               : OpenWavFile(practice.wavPath, SampleRate, failure);
    // The library's reason may come from a file of the user's: no control character of it
    // reaches the screen or the terminal.
    if (!sound) problem = VisibleText(failure);
    return sound;
}

// offeredCall: the own call a practice offers at its prompt, when its folder keeps none.
int RunLogger(const talven::StationSettings& station, const talven::StationDetails& details,
              const std::optional<talven::PracticeSettings>& practice, talven::SuperCheckCalls superCheck,
              const std::string& offeredCall, std::string& soundProblem) {
    using namespace talven;
    ProgramExit end;
    try {
        SystemFolder folder(".");
        SystemMemory memory;
        TerminalConsole console;
        auto logger = std::make_unique<Logger>(console, folder, memory);
        logger->st.contest.SuperCheck = std::move(superCheck);
        if (practice) {
            // What the keys send goes to the simulated band alone, never to a keyer or a radio.
            logger->practice = std::make_unique<PracticeSession>(*practice);
            // Nor do its QSOs reach the station's other programs, which take them for a contest's.
            StationSettings practising = station;
            practising.broadcast.clear();
            logger->station =
                StationLink(nullptr, std::make_unique<PracticeKeyer>(*logger->practice, station.wpm), practising);
            logger->sound = OpenPracticeSound(*practice, logger->soundProblem);
            logger->st.contest.OwnCall = offeredCall;
        } else {
            logger->station = StationLink(station);
        }
        logger->details = details;
        // The station line stands on the row below the contest screen, and in a practice
        // what the stations send on the row below that.
        if (practice) console.RequireRows(HeardRow);
        else if (logger->station.Configured()) console.RequireRows(StationRow);
        // Said after the end as well, where the screen's line can no longer be seen.
        const auto keepProblem = [&] { soundProblem = logger->soundProblem; };
        try {
            RunProgram(*logger);
        } catch (...) {
            keepProblem();
            throw;
        }
    } catch (const ProgramExit& exit) {
        end = exit;
    } catch (const std::exception& failure) {
        end = ProgramExit{UnexpectedFailureExit, std::string("talven: ") + failure.what()};
    }  // the console's end has restored the terminal before anything is printed
    if (!end.message.empty()) Say(end.onStandardError ? stderr : stdout, end.message);
    return end.code;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace talven;
    const CommandLineRead command = ParseCommandLine(argc, argv);
    if (!command.error.empty()) return FailUsage(command.error);
    if (command.line.help) return PrintText(UsageText(), "help");
    if (command.line.version) return PrintText(VersionText(), "version");

    // The settings are read first: a bad file stops the start before the folder is touched.
    const bool named = !command.line.settingsFile.empty();
    const std::string settingsPath = named ? command.line.settingsFile : DefaultSettingsPath();
    SettingsRead settings;
    if (!settingsPath.empty()) {
        settings = ReadSettingsFile(settingsPath, named, SettingSections());
        if (!settings.error.empty()) return Fail(SettingsErrorMessage(settingsPath, settings));
    }
    const StationSetup setup = StationSetupFrom(settings.settings);
    if (!command.line.exportLog.empty()) return ExportLog(command.line.exportLog, setup.details);

    const StationSettingsRead station = StationSettingsOf(setup.station, command.line);
    if (!station.optionError.empty()) return FailUsage(station.optionError);
    if (!station.problem.empty()) {
        const bool fromOptions = !command.line.rig.empty() || !command.line.keyer.empty();
        return Fail(fromOptions ? station.problem : settingsPath + ": " + station.problem);
    }

    // Keyer bytes on the operator's own line would cut it; its settings stay as they are.
    if (const std::optional<std::string>& device = station.station.winkeyer;
        device && IsTerminalOf(*device, {STDIN_FILENO, STDOUT_FILENO}))
        return Fail(*device + ": that is this program's own terminal");

    std::optional<PracticeSettings> practice;
    std::string folderName = command.line.folder;
    std::string offeredCall;
    if (command.line.practice) {
        // Each new dated folder starts without a Talven.ini: Enter takes the last call again.
        offeredCall = LastPracticeOwnCall(PracticesFolder());
        PracticeSettingsRead read = PracticeSettingsOf(setup.practice, setup.practiceSeedGiven, command.line);
        if (!read.problem.empty()) return FailUsage(read.problem);
        // A seed of its own for a practice that names none; the sheet tells it, for a replay.
        if (!read.seedGiven) read.settings.seed = talven::RandomSeed();
        // The folder is entered below: a WAV file named from here stays where it was named.
        if (!read.settings.wavPath.empty() && read.settings.wavPath.front() != '/') {
            char here[4096];
            if (::getcwd(here, sizeof here) != nullptr)
                read.settings.wavPath = std::string(here) + "/" + read.settings.wavPath;
        }
        // A file of the contest's, a link or a FIFO named by mistake is refused before
        // anything is made or touched; so is a new file named as one of the program's own,
        // which the log or another of them would then share with the sound.
        if (!read.settings.wavPath.empty() && read.settings.audio) {
            std::string refused = WavPathRefused(read.settings.wavPath);
            if (refused.empty() && NamesOwnFile(read.settings.wavPath))
                refused = "that name is one of talven's own files";
            if (!refused.empty())
                return Fail("cannot write the practice's sound to " + read.settings.wavPath + ": " + refused);
        }
        practice = read.settings;
        if (!command.line.folderGiven) {
            std::string error;
            folderName = NewPracticeFolder(error);
            if (!error.empty()) return Fail(error);
        }
    }

    // Read before the folder is entered, so that a file named from here is found here.
    SuperCheckCalls superCheck;
    if (const std::string path = SuperCheckFileOf(setup.superCheckFile, command.line); !path.empty()) {
        if (const std::string reason = ReadSuperCheckFile(path, superCheck); !reason.empty())
            return Fail(path + ": " + reason);
    }

    if (::chdir(folderName.c_str()) != 0) return Fail("cannot enter " + folderName + " (" + std::strerror(errno) + ")");
    // Two copies in one folder would each rewrite the log without the other's QSOs.
    const FolderLock lock(".");
    if (lock.Result() == FolderLock::Outcome::HeldElsewhere) {
        Say(stderr, AlreadyRunning(lock));
        return UnexpectedFailureExit;
    }
    if (lock.Result() == FolderLock::Outcome::NoFolder)
        return Fail("cannot open " + folderName + " (" + std::strerror(lock.Error()) + ")");
    // A socket that took the descriptor a QSO is written through would cost the QSO.
    if (const int open = OpenDescriptorCount(); open >= 0) {
        const int needed = DescriptorsNeeded(station.station, practice.has_value(), open);
        if (const std::string problem = DescriptorLimitProblem(needed, DescriptorLimit()); !problem.empty())
            return Fail(problem);
    }

    if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
        std::fputs("talven: standard input and output must be a terminal\n", stderr);
        return UnexpectedFailureExit;
    }
    if (!FullScreenTerminal()) {
        std::fputs("talven: the terminal (TERM) cannot show a full screen\n", stderr);
        return UnexpectedFailureExit;
    }
    if (practice) {
        // A contest's log is never mixed with practice.
        if (const std::string problem = ClaimPracticeFolder(SystemFolder(".")); !problem.empty())
            return Fail(folderName + ": " + problem);
    }
    std::string soundProblem;
    const int code =
        RunLogger(station.station, setup.details, practice, std::move(superCheck), offeredCall, soundProblem);
    if (practice) std::fprintf(stderr, "talven: the practice is in %s\n", folderName.c_str());
    if (!soundProblem.empty()) Say(stderr, "talven: the practice was not heard: " + soundProblem);
    return code;
}
