// A program the box tests run.  It takes Ctrl-C and SIGTERM as the game
// does, with a grace long enough that only its own way out counts, then
// shows one box the way SDL does (a child process that waits until it is
// ended, and the showing thread waiting for it), and leaves with
// 128 + the signal once the box has gone, or 0.
//   box_holder [--ending]   --ending: the program is ending before the box
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/host/BoxProcesses.h"
#include "platform/host/TerminationSignal.h"

int main(int argc, char** argv)
{
    plat::TerminationSignal::Install(nullptr, 600000, "box_holder");
    if (argc > 1 && std::strcmp(argv[1], "--ending") == 0)
        plat::BoxProcesses::EndAll();
    int status = 0;
    {
        plat::BoxProcesses::Showing showing;
        const pid_t box = fork();
        if (box < 0)
            return 3;
        if (box == 0) {
            for (;;)
                pause();
        }
        while (waitpid(box, &status, 0) < 0) {
        }
    }
    std::printf("box ended: %s %d\n", WIFEXITED(status) ? "exit" : "signal",
                WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
    plat::TerminationSignal::Done();
    return plat::TerminationSignal::ExitCode();
}
