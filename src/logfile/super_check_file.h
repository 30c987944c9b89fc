// Reading a super check partial file (the MASTER.SCP format): one call a line, comments,
// a header line, the calls checked and kept once each, in the file's order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/super_check.h"

namespace talven {

// Some 85,000 calls of a few bytes each; a file far larger is no such file.
constexpr std::size_t SuperCheckSizeLimit = std::size_t{8} << 20;

// The calls of a file's text: a byte-order mark, lines beginning with "#" (comments) or
// "!!" (a release's header), blank lines and CRs are passed over; letters are taken in
// capitals; a line with anything but letters, digits and "/" is left out and counted; a
// call given twice is kept once, where it first stands.
SuperCheckCalls ParseSuperCheck(std::string_view content);

// Reads the file at path into calls, which then name it; the reason it cannot be read, or
// an empty text.
std::string ReadSuperCheckFile(const std::string& path, SuperCheckCalls& calls);

}  // namespace talven
