// Generated calls and the edit distance a caller hears its call by.
#include "practice/calls.h"

#include <algorithm>
#include <array>
#include <vector>

namespace talven {
namespace {

// Makes up calls for simulated stations and grades a sent call against a station's own.
// GeneratedCall takes several draws from the shared random source, so a change in their number
// shifts whatever is drawn later. MatchCall tries equality first and only then counts edits.
constexpr std::array<std::string_view, 24> Prefixes = {"UA", "RA", "RK", "RN", "RU", "RV", "RW", "RX",
                                                       "RZ", "UR", "UT", "UX", "EU", "EW", "ES", "YL",
                                                       "LY", "SP", "OK", "OM", "HA", "LZ", "ER", "UN"};
constexpr int MaxNearDistance = 2;

// Edits that turn sent into own; a "?" stands for any one character at no cost.
int EditDistance(std::string_view sent, std::string_view own) {
    // One row of the edit table is enough: row[j] is the cost of turning the first i characters of
    // sent into the first j of own. The value up and to the left is kept in diagonal, as row[j -
    // 1] is already overwritten.
    std::vector<int> row(own.size() + 1);
    for (std::size_t j = 0; j <= own.size(); ++j) row[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= sent.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= own.size(); ++j) {
            // UA?ABC against UA1ABC costs 0 in all, which MatchCall still grades Near because the
            // texts differ.
            const int same = sent[i - 1] == own[j - 1] || sent[i - 1] == '?' ? 0 : 1;
            const int next = std::min({row[j] + 1, row[j - 1] + 1, diagonal + same});
            diagonal = row[j];
            row[j] = next;
        }
    }
    return row[own.size()];
}

}  // namespace

std::string GeneratedCall(PracticeRandom& random) {
    std::string call(Prefixes[static_cast<std::size_t>(random.Between(0, static_cast<int>(Prefixes.size()) - 1))]);
    call += static_cast<char>('0' + random.Between(0, 9));
    const int letters = random.Between(1, 6) == 1 ? 2 : 3;
    for (int i = 0; i < letters; ++i) call += static_cast<char>('A' + random.Between(0, 25));
    return call;
}

CallMatch MatchCall(std::string_view sent, std::string_view own) {
    if (sent == own) return CallMatch::Exact;
    return EditDistance(sent, own) <= MaxNearDistance ? CallMatch::Near : CallMatch::None;
}

}  // namespace talven
