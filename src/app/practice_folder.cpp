// Finding and claiming the practice's folder.
#include "app/practice_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <vector>

#include "logfile/config.h"
#include "logfile/frequency_file.h"
#include "logfile/station_list.h"
#include "model/formats.h"
#include "model/text.h"
#include "practice/sheet.h"
#include "sys/program_exit.h"
#include "sys/system_folder.h"

namespace talven {
namespace {

// Names a dated practice folder, makes it with its parents, and marks it so that a later practice
// may use it again. A failure comes back as a text with the reason, and an empty text means
// success, except from DatedPracticeFolder, where empty means that no place is known.
bool IsLogName(const std::string& name) { return name.ends_with(".all") || name.ends_with(".bak"); }

// A name as DatedPracticeFolder makes it, yyyy-mm-dd-hhmmss, which sorts as time runs.
bool IsDatedName(const std::string& name) {
    constexpr std::string_view Pattern = "dddd-dd-dd-dddddd";
    if (name.size() != Pattern.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (Pattern[i] == 'd' ? name[i] < '0' || name[i] > '9' : name[i] != Pattern[i]) return false;
    return true;
}

// The own call that the Talven.ini of the folder name under practices keeps, read as a
// start-up reads it; empty when there is none, or it cannot be read.
std::string KeptOwnCall(const std::string& practices, const std::string& name) {
    try {
        const SystemFolder dir(std::string(practices).append("/").append(name));
        auto st = std::make_unique<ContestState>();
        ReadConfig(*st, dir);
        return std::string(WithoutTrailingBlanks(st->contest.OwnCall.view()));
    } catch (const std::system_error&) {
        return "";
    } catch (const ProgramExit&) {
        return "";
    }
}

}  // namespace

bool NamesOwnFile(std::string_view path) {
    const std::string_view name = path.substr(path.rfind('/') + 1);
    const auto either = [name](const std::string& own, bool ending) {
        const std::string temporary = Folder::TemporaryName(own);
        return ending ? name.ends_with(own) || name.ends_with(temporary) : name == own || name == temporary;
    };
    // The files named for the own call, by the endings the program gives them.
    for (const std::string& ending : {LogFileName(""), BackupFileName(""), SummaryFileName(""), CabrilloFileName(""),
                                      AdifFileName(""), FrequencyFileName(""), PracticeSheetFileName("")})
        if (either(ending, true)) return true;
    for (const char* own : {ConfigFileName, StationListFileName, PracticeMarkFileName})
        if (either(own, false)) return true;
    return false;
}

std::string PracticesFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    // A relative XDG_STATE_HOME is to be ignored, as if unset.
    if (state != nullptr && state[0] == '/') return std::string(state) + "/talven/practice";
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/state/talven/practice";
    return "";
}

std::string DatedPracticeFolder(int year, int month, int day, int hour, int minute, int second) {
    const std::string base = PracticesFolder();
    if (base.empty()) return "";
    return base + "/" + std::to_string(year) + "-" + TwoDigits(month) + "-" + TwoDigits(day) + "-" + TwoDigits(hour) +
           TwoDigits(minute) + TwoDigits(second);
}

std::string LastPracticeOwnCall(const std::string& practices) {
    if (practices.empty()) return "";
    std::vector<std::string> dated;
    try {
        for (const std::string& name : SystemFolder(practices).Names())
            if (IsDatedName(name)) dated.push_back(name);
    } catch (const std::system_error&) {
        return "";  // no practice yet
    }
    std::sort(dated.rbegin(), dated.rend());
    // A practice ended before its quit kept no call: the one before it may have.
    for (const std::string& name : dated)
        if (std::string call = KeptOwnCall(practices, name); !call.empty()) return call;
    return "";
}

std::string MakeFolders(const std::string& path) {
    // The search starts at 1 to pass the leading slash: "/a/b" makes "/a", then, with no slash
    // left, the whole path. EEXIST passes, since the upper folders usually exist.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return "cannot make " + part + " (" + std::strerror(errno) + ")";
        if (slash == std::string::npos) return "";
    }
}

std::string ClaimPracticeFolder(const Folder& dir) {
    const std::vector<std::string> names = dir.Names();
    const bool marked = std::find(names.begin(), names.end(), PracticeMarkFileName) != names.end();
    if (!marked) {
        for (const std::string& name : names)
            if (IsLogName(name))
                return "this folder holds a log that no practice made (" + name +
                       "); a practice keeps to a folder of its own";
    }
    // Written last, and also over an existing mark, so a folder that cannot be written is refused
    // here.
    if (dir.ReplaceDurably(PracticeMarkFileName, "talven practice\r\n") != 0)
        return std::string("cannot write ") + PracticeMarkFileName;
    return "";
}

}  // namespace talven
