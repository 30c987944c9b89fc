// The folder a practice keeps its files in: a new dated one by default, and never a folder
// whose log a contest made.
#pragma once

#include <string>
#include <string_view>

#include "sys/folder.h"

namespace talven {

// The file that marks a folder as a practice's.
constexpr const char* PracticeMarkFileName = ".talven-practice";

// Whether the last name of path is one the program writes or reads in a contest's or a
// practice's folder (a log, its backup, an export, the sheet, Talven.ini, Talven.lst, the
// mark), or the temporary file one of them is written through: a file of another use named
// so would share its name with one of them.
bool NamesOwnFile(std::string_view path);
// $XDG_STATE_HOME/talven/practice (~/.local/state/talven/practice), where the dated
// folders stand; empty when neither variable gives a place.
std::string PracticesFolder();
// A folder under it named for the moment; empty when there is no place for it.
std::string DatedPracticeFolder(int year, int month, int day, int hour, int minute, int second);
// The own call that the newest dated folder under practices keeps in its Talven.ini,
// offered to the next practice; empty when none keeps one.
std::string LastPracticeOwnCall(const std::string& practices);
// Makes the folder and the ones above it; the reason it cannot, or an empty text.
std::string MakeFolders(const std::string& path);
// Why a practice may not run in the folder (it holds a log that no practice made), or an
// empty text; a folder fit for it is marked as a practice's.
std::string ClaimPracticeFolder(const Folder& dir);

}  // namespace talven
