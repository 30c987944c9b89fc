// The log editor.
#include "edit/editor.h"

namespace talven {

void EditLog(Logger&) {}
std::string CutWord(std::string&) { return {}; }

}  // namespace talven
