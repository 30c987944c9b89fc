// Fuzz target: any bytes as a super check partial file, its first line also typed into the
// call field; the calls come out in capitals, letters, digits and "/" only, once each,
// the table finds each call at its place, and what the panel adds holds the typed call or
// is one character off it, within its room.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string_view>

#include "logfile/super_check_file.h"
#include "model/call_check.h"
#include "model/state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace talven;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto st = std::make_unique<ContestState>();
    st->contest.SuperCheck = ParseSuperCheck(bytes);
    st->contest.SuperCheck.path = "fuzz.scp";
    const SuperCheckCalls& file = st->contest.SuperCheck;

    std::set<std::string_view> seen;
    for (std::size_t i = 0; i < file.Count(); ++i) {
        const std::string_view call = file.Call(i);
        if (call.empty() || !seen.insert(call).second) std::abort();
        for (char c : call)
            if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/')) std::abort();
    }
    for (std::size_t i = 0; i < file.Count(); ++i)
        if (file.Find(file.Call(i)) != i) std::abort();

    // The first line, as far as the call field takes it, typed.
    std::string typed(bytes.substr(0, bytes.find('\n')).substr(0, 9));
    for (char& c : typed)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/')) c = '?';
    st->entry.CallField = typed;
    constexpr int Room = 20;
    const std::vector<PanelCall> calls = SuperCheckMatches(*st, Room);
    if (calls.size() > Room) std::abort();
    for (const PanelCall& c : calls) {
        const bool holds = FindTypedCall(typed, c.call) != std::string_view::npos;
        if (c.group == CallGroup::FileMatch ? !holds : (holds || OneOffPlace(typed, c.call) != c.odd || c.odd < 0))
            std::abort();
    }
    return 0;
}
