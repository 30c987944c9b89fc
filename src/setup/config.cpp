// Reading and writing the configuration file.
#include "setup/config.h"

namespace talven {

void ReadConfig(Logger&) {}
void WriteConfig(Logger&) {}

}  // namespace talven
