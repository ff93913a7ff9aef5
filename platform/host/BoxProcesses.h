#pragma once
// The processes that show message boxes.  On the SDL backend a box is shown
// by a child process (SDL forks one for the X11 box, and runs zenity under
// Wayland), and such a child must not outlive its program.  While a box is
// shown, every process the showing thread forks
//   - has the kernel kill it when that thread or the program ends
//     (PR_SET_PDEATHSIG), and leaves at once if its parent is already gone;
//   - takes the default action on Ctrl-C and SIGTERM (the program's own
//     handlers are not its business);
//   - is noted, so that a program that is ending (a signal, ProcessExit)
//     closes every box still on screen at once.
// A library that links its own copy of this code (the pack library, the SDL
// backend's module) keeps its own notes, which the program's handlers do not
// see: while such a copy shows a box, a handler of its own goes in front of
// the program's, closes that copy's boxes and hands the signal on.
// The bookkeeping lives in memory shared with the children, so a child's
// note is seen by its parent.
namespace plat {

class BoxProcesses {
public:
    // Held while this thread shows one box.
    class Showing {
    public:
        Showing();
        ~Showing();
        Showing(const Showing&) = delete;
        Showing& operator=(const Showing&) = delete;
    };

    // Ends every box process still running and lets no new one start: the
    // program is ending.  Safe from any thread, at any time.
    static void EndAll();
    // EndAll has run.
    static bool Ending();
};

}  // namespace plat
