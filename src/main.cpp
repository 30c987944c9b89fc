// Program entry: the console up, the logger run, the terminal restored, the exit code.
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <unistd.h>

#include "core/logger.h"
#include "app/main_loop.h"
#include "console/terminal_console.h"
#include "station/station_link.h"
#include "station/station_settings.h"
#include "sys/system_folder.h"
#include "sys/memory.h"
#include "sys/program_exit.h"

namespace {

// A failure the program has no run-time error number for.
constexpr int UnexpectedFailureExit = 1;

}  // namespace

int main() {
    using namespace talven;
    if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
        std::fputs("talven: standard input and output must be a terminal\n", stderr);
        return 1;
    }
    ProgramExit end;
    try {
        SystemFolder folder(".");
        SystemMemory memory;
        TerminalConsole console;
        auto logger = std::make_unique<Logger>(console, folder, memory);
        // No settings are read yet: neither a radio nor a keyer.
        logger->station = StationLink(StationSettings{});
        RunProgram(*logger);
    } catch (const ProgramExit& exit) {
        end = exit;
    } catch (const std::exception& failure) {
        end = ProgramExit{UnexpectedFailureExit, std::string("talven: ") + failure.what()};
    }  // the console's end has restored the terminal before anything is printed
    if (!end.message.empty()) std::printf("%s\n", end.message.c_str());
    return end.code;
}
