// The pseudo-terminal harness.
#include "terminal/pty_harness.h"

#include <chrono>
#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include "console/utf8.h"

namespace talven::pty {
namespace {

using Clock = std::chrono::steady_clock;

// Called by libvterm from inside vterm_input_write, so an answer goes out while Take is still
// feeding the chunk that held the query. The user pointer is the session's driver_.
void ForwardOutput(const char* bytes, size_t length, void* user) {
    // The emulator's answers to the program's queries go back as typed input.
    static_cast<support::PtyDriver*>(user)->Write(std::string_view(bytes, length));
}

// The command prefix comes first in argv, so with {"strace", "-f"} the process started is strace,
// which gets the binary and its arguments as its own. With an empty prefix the binary is argv[0].
support::SpawnOptions SpawnOptionsOf(PtyOptions options) {
    support::SpawnOptions spawn;
    spawn.argv = std::move(options.commandPrefix);
    spawn.argv.push_back(std::move(options.binary));
    for (std::string& argument : options.arguments) spawn.argv.push_back(std::move(argument));
    spawn.workDir = std::move(options.workDir);
    spawn.env = std::move(options.env);
    spawn.cols = options.cols;
    spawn.rows = options.rows;
    return spawn;
}

}  // namespace

PtySession::PtySession(PtyOptions options) : driver_(SpawnOptionsOf(options)) {
    vt_ = ::vterm_new(options.rows, options.cols);
    ::vterm_set_utf8(vt_, 1);
    ::vterm_output_set_callback(vt_, ForwardOutput, &driver_);
    screen_ = ::vterm_obtain_screen(vt_);
    // libvterm keeps the pointer, not a copy, so the table must outlive every session; the session
    // itself comes back as the user pointer.
    static const VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks c{};
        c.settermprop = [](VTermProp prop, VTermValue* value, void* user) { return OnTermProp(prop, value, user); };
        return c;
    }();
    ::vterm_screen_set_callbacks(screen_, &callbacks, this);
    ::vterm_screen_enable_altscreen(screen_, 1);
    ::vterm_screen_reset(screen_, 1);
}

PtySession::~PtySession() {
    // This frees the screen behind screen_ too.
    if (vt_ != nullptr) ::vterm_free(vt_);
}

int PtySession::OnTermProp(int prop, void* value, void* user) {
    auto* self = static_cast<PtySession*>(user);
    if (prop == VTERM_PROP_ALTSCREEN) self->altScreen_ = static_cast<VTermValue*>(value)->boolean != 0;
    return 1;
}

void PtySession::Send(std::string_view bytes) { driver_.Write(bytes); }

// Each chunk goes both to output_, as raw bytes, and to the emulator, so Output() and the cells
// tell of the same stream.
void PtySession::Take(int timeoutMs) {
    const std::string chunk = driver_.Read(timeoutMs);
    output_ += chunk;
    ::vterm_input_write(vt_, chunk.data(), chunk.size());
}

// Reads at least once, even for 0 ms, and returns early when the program has ended. The last Take
// picks up what is already waiting.
void PtySession::Pump(int milliseconds) {
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    do {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        // The clock can pass end after the loop's test, which would make the rest negative.
        Take(static_cast<int>(std::max<long long>(0, left)));
    } while (Clock::now() < end && !driver_.Status());
    Take(0);
}

bool PtySession::WaitForText(int x, int y, std::string_view text, int timeoutMs) {
    // The cells hold one character each; the text is UTF-8.
    int glyphs = 0;
    // UTF-8 continuation bytes (10xxxxxx) are not counted: "é" is C3 A9, two bytes but one cell.
    for (char c : text) glyphs += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        Take(0);
        if (Text(x, y, glyphs) == text) return true;
        // Output may have come since the comparison above, so one more read and comparison decide.
        if (driver_.Status() || Clock::now() >= end) {
            Take(0);
            return Text(x, y, glyphs) == text;
        }
        Pump(20);
    }
}

// Pumps while it waits, since a program blocked on a full terminal buffer would never exit. False
// means time ran out; the program is not stopped here.
bool PtySession::WaitForExit(int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!driver_.Status() && Clock::now() < end) Pump(20);
    Take(0);
    return driver_.Status().has_value();
}

std::string PtySession::Text(int x, int y, int length) const {
    std::string text;
    for (int i = 0; i < length; ++i) AppendUtf8(text, CellAt(x + i, y).glyph);
    return text;
}

// Columns and rows count from 1, libvterm's from 0 with the row first: CellAt(3, 1) reads {0, 2}.
// A position off the screen gives a default ScreenCell.
ScreenCell PtySession::CellAt(int x, int y) const {
    VTermScreenCell cell{};
    ScreenCell result;
    if (!::vterm_screen_get_cell(screen_, VTermPos{y - 1, x - 1}, &cell)) return result;
    // A cell never written holds 0 and reads as a space, so expected texts can contain blanks.
    result.glyph = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
    result.blink = cell.attrs.blink != 0;
    auto convert = [this](VTermColor colour, Rgb& rgb, int& index) {
        // Taken before the conversion, which overwrites colour with its RGB form; -1 marks a
        // colour given directly as RGB.
        index = VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -1;
        ::vterm_screen_convert_color_to_rgb(screen_, &colour);
        rgb = Rgb{colour.rgb.red, colour.rgb.green, colour.rgb.blue};
    };
    convert(cell.fg, result.fg, result.fgIndex);
    convert(cell.bg, result.bg, result.bgIndex);
    return result;
}

std::pair<int, int> PtySession::Cursor() const {
    VTermPos pos{};
    ::vterm_state_get_cursorpos(::vterm_obtain_state(vt_), &pos);
    return {pos.col + 1, pos.row + 1};
}

// Emulator and pseudo-terminal must agree on the size, or the program's cursor moves land in the
// wrong cells.
void PtySession::Resize(int cols, int rows) {
    ::vterm_set_size(vt_, rows, cols);
    driver_.Resize(cols, rows);
}

PlainRun RunWithoutTerminal(const std::string& workDir, const std::string& binary) {
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::close(out[0]);
        ::close(err[0]);
        // The child leaves by _exit, so the test process's exit handlers and copied stdio buffers
        // are not run or flushed twice.
        if (::chdir(workDir.c_str()) != 0) ::_exit(126);
        ::execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    PlainRun run;
    // read reports the end only when no write end is open, hence the parent closes its own two
    // first.
    auto drain = [](int fd, std::string& into) {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0) into.append(buffer, static_cast<std::size_t>(n));
        ::close(fd);
    };
    drain(out[0], run.out);
    drain(err[0], run.err);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.status = support::ExitStatusOf(status);
    return run;
}

}  // namespace talven::pty
