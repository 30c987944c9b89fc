// The program's name and version, with which it signs the files it writes for others.
#pragma once

#include <string_view>

namespace talven {

constexpr std::string_view ProgramName = "talven";
constexpr std::string_view ProgramVersion = TALVEN_VERSION;

}  // namespace talven
