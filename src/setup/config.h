// The configuration file: own call, band and number sent, kept between runs.
#pragma once

#include "core/logger.h"

namespace talven {

constexpr const char* ConfigFileName = "Talven.ini";

void ReadConfig(Logger& lg);
void WriteConfig(Logger& lg);

}  // namespace talven
