// Program entry: the console up, the logger run, the terminal restored, the exit code.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>
#include <unistd.h>

#include "core/logger.h"
#include "app/main_loop.h"
#include "console/terminal_console.h"
#include "sys/system_folder.h"
#include "sys/memory.h"
#include "sys/program_exit.h"

namespace {

// A failure the program has no run-time error number for.
constexpr int UnexpectedFailureExit = 1;

// A terminal that names no type, or the dumb one, cannot place a cursor or colour a cell.
bool FullScreenTerminal() {
    const char* term = std::getenv("TERM");
    return term != nullptr && *term != '\0' && std::string_view(term) != "dumb";
}

}  // namespace

int main() {
    using namespace talven;
    if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
        std::fputs("talven: standard input and output must be a terminal\n", stderr);
        return 1;
    }
    if (!FullScreenTerminal()) {
        std::fputs("talven: the terminal (TERM) cannot show a full screen\n", stderr);
        return 1;
    }
    ProgramExit end;
    try {
        SystemFolder folder(".");
        SystemMemory memory;
        TerminalConsole console;
        auto logger = std::make_unique<Logger>(console, folder, memory);
        RunProgram(*logger);
    } catch (const ProgramExit& exit) {
        end = exit;
    } catch (const std::exception& failure) {
        end = ProgramExit{UnexpectedFailureExit, std::string("talven: ") + failure.what()};
    }  // the console's end has restored the terminal before anything is printed
    if (!end.message.empty()) std::printf("%s\n", end.message.c_str());
    return end.code;
}
