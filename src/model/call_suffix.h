// The suffix of a call: the letters after its last digit, which call completion matches.
#pragma once

#include <string>
#include <string_view>

namespace talven {

// Up to three capital letters directly after the last digit that stands before the
// call's first blank or "/". A call with no digit before its first "/" is a prefix in
// front of the home call, and gives the suffix of what follows the "/"; a call with no
// digit at all gives none.
std::string CallSuffix(std::string_view call);

}  // namespace talven
