// Fuzz target: any bytes as the backup of an interrupted start-up, read back by the whole
// loader; the counts must agree with each other and with the store's size, and the
// Cabrillo and ADIF files made from the same bytes must report exactly the QSOs the loader
// counted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "logfile/adif.h"
#include "logfile/cabrillo.h"
#include "logfile/loader.h"
#include "setup/dialogue.h"
#include "sys/program_exit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace talven;
    if (size == 0) return 0;
    fuzz::FuzzLogger f;
    ContestState& st = f.lg->st;
    st.contest.OwnCall = "Q1ABC";
    // The first byte sizes the store, so that inputs reach the QSOs that find no place.
    st.contest.QsoCapacity = static_cast<std::uint16_t>(data[0] * 20);
    fuzz::RemoveFile("Q1ABC.all");
    fuzz::RemoveFile("Talven.lst");
    const std::string_view backup(reinterpret_cast<const char*>(data) + 1, size - 1);
    fuzz::PutFile("Q1ABC.bak", backup);
    try {
        LoadLog(f.lg->con, f.lg->st, f.lg->dir);
    } catch (const ProgramExit&) {
        std::abort();  // a backup that can be read never stops the start-up
    }
    int bandQsos = 0, bandPoints = 0, tourQsos = 0, tourPoints = 0;
    for (int b = 1; b <= BandCount; ++b)
        bandQsos += st.contest.BandStats[b].QSOs, bandPoints += st.contest.BandStats[b].points;
    for (int t = 1; t <= TourCount; ++t)
        tourQsos += st.contest.TourStats[t].QSOs, tourPoints += st.contest.TourStats[t].points;
    if (bandQsos != st.contest.Totals.QSOs || tourQsos != st.contest.Totals.QSOs) std::abort();
    if (bandPoints != st.contest.Totals.points || tourPoints != st.contest.Totals.points) std::abort();
    if (st.contest.Totals.points > st.contest.Totals.QSOs) std::abort();
    if (st.contest.QsoCount > st.contest.QsoCapacity || st.contest.QsoCount > QsoStoreSize) std::abort();
    if (st.contest.QsoCount + st.contest.UnstoredLogLines.size() != st.contest.Totals.QSOs) std::abort();
    if (st.contest.TourIndex < 1 || st.contest.TourIndex > TourCount || st.contest.CurrentBand < 1 ||
        st.contest.CurrentBand > BandCount)
        std::abort();
    if (st.contest.StationCount > StationCapacity) std::abort();

    const std::vector<Qso> qsos = QsosInTimeOrder(backup, "DEC.22.2026");
    const std::string cabrillo = CabrilloText(st, qsos, StationDetails{});
    constexpr int HeaderLines = 19, EndLines = 1;
    if (fuzz::Count(cabrillo, "\r\n") != HeaderLines + st.contest.Totals.QSOs + EndLines) std::abort();
    if (!cabrillo.starts_with("START-OF-LOG: 3.0\r\n") || !cabrillo.ends_with("\r\nEND-OF-LOG:\r\n")) std::abort();
    // No value can hold a line end, so every record ends a line of its own.
    const std::string adif = AdifText(st.contest.OwnCall.view(), qsos, CalendarDay{}, ClockTime{});
    if (fuzz::Count(adif, "<EOR>\r\n") != st.contest.Totals.QSOs) std::abort();
    return 0;
}
