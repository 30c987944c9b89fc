// Finding and claiming the practice's folder.
#include "app/practice_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "model/text.h"

namespace talven {
namespace {

// Names a dated practice folder, makes it with its parents, and marks it so that a later practice
// may use it again. A failure comes back as a text with the reason, and an empty text means
// success, except from DatedPracticeFolder, where empty means that no place is known.
bool IsLogName(const std::string& name) { return name.ends_with(".all") || name.ends_with(".bak"); }

}  // namespace

std::string DatedPracticeFolder(int year, int month, int day, int hour, int minute, int second) {
    std::string base;
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    // A relative XDG_STATE_HOME is to be ignored, as if unset.
    if (state != nullptr && state[0] == '/') base = state;
    else if (home != nullptr && home[0] != '\0') base = std::string(home) + "/.local/state";
    else return "";
    return base + "/talven/practice/" + std::to_string(year) + "-" + TwoDigits(month) + "-" + TwoDigits(day) + "-" +
           TwoDigits(hour) + TwoDigits(minute) + TwoDigits(second);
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
