// Loading the station list.
#include "setup/station_list.h"

namespace talven {

void LoadStationList(Logger&) {}

}  // namespace talven
