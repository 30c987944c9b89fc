// The pseudo-terminal harness.
#include "terminal/pty_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace talven::pty {
namespace {

using Clock = std::chrono::steady_clock;

std::string Utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

ExitStatus Decode(int status) {
    ExitStatus s;
    s.exited = WIFEXITED(status);
    s.code = s.exited ? WEXITSTATUS(status) : 0;
    s.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return s;
}

void ForwardOutput(const char* bytes, size_t length, void* user) {
    // The emulator's answers to the program's queries go back as typed input.
    const int fd = *static_cast<int*>(user);
    while (length > 0) {
        const ssize_t n = ::write(fd, bytes, length);
        if (n <= 0) return;
        bytes += n;
        length -= static_cast<size_t>(n);
    }
}

// The child's environment: a plain xterm-like terminal in a UTF-8 locale, nothing from the test's own
// terminal that would change how the program talks, then the test's additions.
void PrepareChildEnvironment(const PtyOptions& options) {
    for (const char* name : {"COLORTERM", "XTERM_VERSION", "TMUX", "STY"}) ::unsetenv(name);
    ::setenv("TERM", "xterm-256color", 1);
    for (const char* name : {"LC_ALL", "LC_CTYPE"}) ::unsetenv(name);
    ::setenv("LANG", "C.UTF-8", 1);
    for (const auto& [name, value] : options.env) ::setenv(name.c_str(), value.c_str(), 1);
}

}  // namespace

PtySession::PtySession(PtyOptions options) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(options.cols);
    size.ws_row = static_cast<unsigned short>(options.rows);
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        ::close(master_);
        if (::login_tty(slave_) != 0) ::_exit(126);
        if (!options.workDir.empty() && ::chdir(options.workDir.c_str()) != 0) ::_exit(126);
        PrepareChildEnvironment(options);
        std::vector<char*> argv;
        for (std::string& word : options.commandPrefix) argv.push_back(word.data());
        argv.push_back(options.binary.data());
        argv.push_back(nullptr);
        ::execvp(argv.front(), argv.data());
        ::_exit(127);
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);

    vt_ = ::vterm_new(options.rows, options.cols);
    ::vterm_set_utf8(vt_, 1);
    ::vterm_output_set_callback(vt_, ForwardOutput, &master_);
    screen_ = ::vterm_obtain_screen(vt_);
    static const VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks c{};
        c.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
            return OnTermProp(prop, value, user);
        };
        return c;
    }();
    ::vterm_screen_set_callbacks(screen_, &callbacks, this);
    ::vterm_screen_enable_altscreen(screen_, 1);
    ::vterm_screen_reset(screen_, 1);
}

PtySession::~PtySession() {
    if (!status_ && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (vt_ != nullptr) ::vterm_free(vt_);
    ::close(master_);
    ::close(slave_);
}

int PtySession::OnTermProp(int prop, void* value, void* user) {
    auto* self = static_cast<PtySession*>(user);
    if (prop == VTERM_PROP_ALTSCREEN) self->altScreen_ = static_cast<VTermValue*>(value)->boolean != 0;
    return 1;
}

void PtySession::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EAGAIN) {
            Pump(10);  // the program is not reading yet: keep its output flowing
        } else {
            return;
        }
    }
}

void PtySession::ReadAvailable() {
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) return;
        output_.append(buffer, static_cast<std::size_t>(n));
        ::vterm_input_write(vt_, buffer, static_cast<std::size_t>(n));
    }
}

void PtySession::CheckExit() {
    if (status_) return;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) status_ = Decode(status);
}

void PtySession::Pump(int milliseconds) {
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    do {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        pollfd in{master_, POLLIN, 0};
        ::poll(&in, 1, static_cast<int>(std::max<long long>(0, std::min<long long>(left, 20))));
        ReadAvailable();
        CheckExit();
    } while (Clock::now() < end);
}

bool PtySession::WaitForText(int x, int y, std::string_view text, int timeoutMs) {
    // The cells hold one character each; the text is UTF-8.
    int glyphs = 0;
    for (char c : text) glyphs += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        ReadAvailable();
        if (Text(x, y, glyphs) == text) return true;
        CheckExit();
        if (status_ || Clock::now() >= end) {
            ReadAvailable();
            return Text(x, y, glyphs) == text;
        }
        Pump(20);
    }
}

bool PtySession::WaitForExit(int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!status_ && Clock::now() < end) Pump(20);
    ReadAvailable();
    return status_.has_value();
}

std::string PtySession::Text(int x, int y, int length) const {
    std::string text;
    for (int i = 0; i < length; ++i) text += Utf8(CellAt(x + i, y).glyph);
    return text;
}

ScreenCell PtySession::CellAt(int x, int y) const {
    VTermScreenCell cell{};
    ScreenCell result;
    if (!::vterm_screen_get_cell(screen_, VTermPos{y - 1, x - 1}, &cell)) return result;
    result.glyph = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
    result.blink = cell.attrs.blink != 0;
    auto convert = [this](VTermColor colour, Rgb& rgb, int& index) {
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

termios PtySession::Settings() const {
    termios t{};
    ::tcgetattr(slave_, &t);
    return t;
}

void PtySession::Resize(int cols, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(cols);
    size.ws_row = static_cast<unsigned short>(rows);
    ::vterm_set_size(vt_, rows, cols);
    ::ioctl(master_, TIOCSWINSZ, &size);  // the kernel tells the program with SIGWINCH
}

void PtySession::Signal(int signal) { ::kill(pid_, signal); }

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
        if (::chdir(workDir.c_str()) != 0) ::_exit(126);
        ::execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    PlainRun run;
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
    run.status = Decode(status);
    return run;
}

}  // namespace talven::pty
