// Fuzz target: any bytes as the frequency file beside a log of three QSOs, read back by
// the whole loader; every QSO is loaded with an identifier of its own and a frequency of
// its own band or none, and the file written afresh holds one line for each, read back alike.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "logfile/frequency_file.h"
#include "logfile/loader.h"
#include "logfile/rewrite.h"
#include "model/bands.h"
#include "model/formats.h"
#include "setup/dialogue.h"
#include "sys/program_exit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace talven;
    fuzz::FuzzLogger f;
    ContestState& st = f.lg->st;
    st.contest.OwnCall = "Q1ABC";
    st.contest.QsoCapacity = QsoStoreSize;
    std::string log = LogHeaderText("Q1ABC");
    for (const char* call : {"Q2AA     ", "Q3BB     ", "Q2AA     "})
        log += MakeLogLine("DEC.22.2026", "14 ", "CW", "10:05", call, "0001", "0102", '1') + std::string(LineEnd);
    fuzz::RemoveFile("Q1ABC.bak");
    fuzz::RemoveFile("Talven.lst");
    fuzz::PutFile("Q1ABC.all", log);
    fuzz::PutFile("Q1ABC.frq", std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        LoadLog(f.lg->con, f.lg->st, f.lg->dir);
    } catch (const ProgramExit&) {
        std::abort();  // a frequency file never stops the start-up
    }
    if (st.contest.QsoCount != 3) std::abort();
    std::set<std::uint64_t> ids;
    for (int i = 1; i <= st.contest.QsoCount; ++i) {
        const QsoTag& tag = st.contest.QsoLineStore[i]->tag;
        if (tag.id == 0 || !ids.insert(tag.id).second || (tag.hz != 0 && !BandHoldsHz(4, tag.hz))) std::abort();
    }
    if (!st.contest.KeepsFrequencies) return 0;
    const std::string written = ReadFrequencyFile(f.lg->dir, "Q1ABC").content;
    if (fuzz::Count(written, "\r\n") != 3) std::abort();
    FrequencyBook book(written);
    for (int i = 1; i <= st.contest.QsoCount; ++i) {
        const std::optional<QsoTag> tag = book.Take(QsoKeyOf(LogLineOfStored(st, *st.contest.QsoLineStore[i])), 4);
        if (!tag || tag->id != st.contest.QsoLineStore[i]->tag.id || tag->hz != st.contest.QsoLineStore[i]->tag.hz)
            std::abort();
    }
    return 0;
}
