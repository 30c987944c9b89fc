// The too-small notice.
#include "console/too_small_notice.h"

namespace talven {
namespace {

std::string SizeText(TerminalSize size) { return std::to_string(size.columns) + "x" + std::to_string(size.rows); }

}  // namespace

std::string TooSmallNoticeText(TerminalSize needed, TerminalSize actual) {
    return "The terminal is too small: talven needs " + SizeText(needed) + ", this one is " + SizeText(actual) + ".";
}

std::vector<std::string> WrapToWidth(std::string_view text, int width) {
    std::vector<std::string> lines;
    // With a width of 0 each cut would be empty and the loop would never end; a negative one would
    // turn into a huge limit.
    if (width <= 0) return lines;
    const auto limit = static_cast<std::size_t>(width);
    while (!text.empty()) {
        std::size_t cut = text.size();
        if (cut > limit) {
            // The search starts at limit itself, so a word that exactly fills the line stays
            // whole: "hello world" at width 5 finds the blank at 5 and gives "hello", "world".
            const std::size_t space = text.rfind(' ', limit);
            // A blank at 0 would give an empty line.
            cut = space == std::string_view::npos || space == 0 ? limit : space;
        }
        lines.emplace_back(text.substr(0, cut));
        text.remove_prefix(cut);
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    }
    return lines;
}

}  // namespace talven
