// Loading the log at start-up.
#include "logfile/loader.h"

#include "logfile/formats.h"
#include "screen/primitives.h"
#include "setup/station_list.h"
#include "sys/run_time_error.h"

namespace talven {

void LoadLog(Logger& lg) {
    ContestState& st = lg.st;
    OpenPane(lg.con, 38, 10, 77, 10, Blue, LightGray);
    st.LogBaseName = MakeLogBaseName(st.OwnCall);
    st.LogFile = LogFileName(st.LogBaseName);
    if (int err = lg.dir.ReplaceDurably(st.LogFile, LogHeaderText(st.OwnCall)); err != 0)
        RunTimeFileError(lg.con, err, FileOperation::Write);
    ResetCounts(lg);

    st.RelayDigits = "00";
    st.SentNumber = "0000";
    lg.con.WriteText(st.OwnCall + " log is not found. OK?");
    std::uint8_t scan = 0;
    ReadKey(lg.con, scan);
    lg.con.ClearWindow();
}

void ResetCounts(Logger& lg) {
    ContestState& st = lg.st;
    st.BandStats.fill(Score{});
    st.TourStats.fill(Score{});
    st.Totals = Score{};
    st.StationCount = 0;
    st.TourIndex = 1;
    LoadStationList(lg);
}

}  // namespace talven
