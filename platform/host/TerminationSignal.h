#pragma once
// Ctrl-C and SIGTERM: the request to end is noted, any message box on screen
// is closed and any program started through ProcessExec::Run ended, and the
// program's main loop ends at its next turn, leaving the way it leaves on
// WM_QUIT.  Should the loop not get there within the grace period (a fade or
// a long load runs), a watcher thread removes the temporary files of the
// FileReplace writers still open, runs the registered clean-up (the sound
// shut down) and ends the process with 128 + the signal number.  A program
// with no loop that looks (a command that runs to its end) gives a grace of
// 0: it ends at once, with the same code.
#include <cstdint>

namespace plat {

class TerminationSignal {
public:
    using Cleanup = void (*)();

    // Installs the handlers (before any SDL subsystem starts, so SDL keeps
    // its hands off them).  Safe to call more than once; the last call's
    // clean-up, grace and program name (for the watcher's message) count.
    static void Install(Cleanup cleanup, uint32_t graceMs = 2000, const char* program = "Tavu");
    // The handlers alone, with nothing but system calls, for a program to
    // run before any start-up code of its libraries (TAVU_NOTE_SIGNALS_AT_START):
    // a signal that comes before Install is noted, and Install's watcher
    // acts on it as on one that came after.
    static void InstallAtStart();
    // The signal that asked the program to end, or 0.
    static int Requested();
    // The exit code for an ended-by-signal run: 128 + the signal number.
    static int ExitCode();
    // The main loop has finished its clean exit: the watcher stands down.
    static void Done();
    // Sleeps ms on the program's clock (Clock::Sleep), but a request to end
    // ends the sleep at once, whether it came before or comes during it.
    // False when the sleep was cut short so (or not begun).
    static bool Sleep(uint32_t ms);
    // A write past the file-size limit (ulimit -f) fails with "File too
    // large" instead of ending the process with SIGXFSZ, so the program can
    // say which write failed.  Programs it starts inherit this.
    static void IgnoreFileSizeLimit();
    // Whether the handler is the one Install puts in, in this copy of the
    // code (a library linking its own copy has another).
    static bool IsHandler(void (*handler)(int));
    // Tests: raise the request as a signal would.
    static void Raise(int signal);
};

}  // namespace plat

// In the program's main source file: the termination handlers go in as the
// first code the program runs, before the start-up code of the libraries it
// links and its own static objects, so that a Ctrl-C that early is noted
// rather than ending the program by the default action.  Only the loader's
// mapping of the libraries comes before it.
#define TAVU_NOTE_SIGNALS_AT_START                                                                \
    [[gnu::used, gnu::section(".preinit_array")]] static void (*const tavuNoteSignalsAtStart)() = \
        &plat::TerminationSignal::InstallAtStart
