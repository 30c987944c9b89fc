// The console on a real terminal: raw mode on the alternate screen, the model rendered by
// sending only what changed, and the terminal's key sequences decoded into key codes.
#pragma once

#include <array>
#include <signal.h>
#include <termios.h>

#include "console/console.h"
#include "console/key_decoder.h"
#include "console/terminal_renderer.h"
#include "console/too_small_notice.h"

namespace talven {

// Exit codes when the program is ended from outside: 128 + the signal, as a shell shows
// a process ended by it. SIGINT sent from outside counts as Ctrl+C.
constexpr int ExitOnHangUp = 128 + SIGHUP;
constexpr int ExitOnTerminate = 128 + SIGTERM;
constexpr int ExitOnBreak = 255;

// The fewest rows a terminal of 80 columns may have: the screen draws nothing below row 22,
// so the rows under it need not be there; a station line on row 23 takes one more.
constexpr int LeastTerminalRows = 22;

// The terminal as it was: raw mode, the alternate screen and the key modes are undone
// when this ends, whichever way the program ends.
class TerminalSession {
public:
    TerminalSession(int inputFd, int outputFd);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // The terminal given back as it was found, while the program is stopped.
    void Release();
    // Raw mode again, and the alternate screen and key modes when they were given back;
    // what was on the screen is gone.
    void Retake();

private:
    int inputFd_;
    int outputFd_;
    termios saved_{};
    termios raw_{};
    bool held_ = false;
};

// The signals the program answers (window size, terminate, hang-up, interrupt, stop and
// continue) blocked and read through a descriptor, so that they are polled with the
// keyboard.
class SignalChannel {
public:
    SignalChannel();
    ~SignalChannel();
    SignalChannel(const SignalChannel&) = delete;
    SignalChannel& operator=(const SignalChannel&) = delete;

    int Fd() const { return fd_; }
    // The next signal that has arrived, or 0.
    int Take();
    // Stops the process as a terminal stop does, returning once it is continued.
    void StopProcess();
    // A continue has arrived that Take has not given yet.
    bool ContinuePending() const;

private:
    sigset_t saved_{};
    int fd_ = -1;
};

class TerminalConsole : public Console {
public:
    TerminalConsole();

    bool KeyWaiting() override;
    std::uint8_t NextKey() override;
    void ToneOn(int hz) override;
    void ToneOff() override {}
    void Pause(int milliseconds) override;
    Moment MonotonicNow() override;
    void IdleWait(WaitPlan& plan) override;
    CalendarDate ReadDate() override;
    TimeOfDay ReadTime() override;

    // The fewest rows the terminal must have for the program to be shown: rows is the
    // lowest row anything is drawn on.
    void RequireRows(int rows);

private:
    // Shows the model, or the notice that the terminal is too small.
    void Flush();
    // Waits until the deadline (monotonic ms; negative: no deadline), or while
    // untilKey until a key has been decoded, or until a watched descriptor is ready;
    // reads keys and signals meanwhile.
    void Wait(Moment deadline, bool untilKey, std::span<WatchedFd> watched = {});
    void ReadKeyboard();
    void AnswerSignal(int signal);
    void MeasureTerminal();
    void ShowTooSmallNotice();
    // The terminal given back and the process stopped; taken again when it continues.
    void Suspend();
    void Resume();
    void Send(std::string_view bytes);

    static constexpr int InputFd = 0;
    static constexpr int OutputFd = 1;

    SignalChannel signals_;
    // The keyboard, the signals, then the descriptors the caller watches.
    std::array<WatchedFd, WaitPlan::kCapacity + 2> polled_{};
    TerminalSession session_;
    KeyDecoder decoder_;
    TerminalRenderer renderer_;
    TerminalSize size_{};
    bool tooSmall_ = false;
    int leastRows_ = LeastTerminalRows;
    bool noticeShown_ = false;
};

}  // namespace talven
