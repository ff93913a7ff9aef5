// tavu-tool: the modder's and tester's command.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "ToolArgs.h"
#include "ToolCommand.h"
#include "platform/dialog/MessageBox.h"
#include "platform/host/TerminationSignal.h"

namespace {

void Usage(std::FILE* out)
{
    std::fprintf(out, "usage: tavu-tool COMMAND [ARGS...]\n\ncommands:\n");
    // One column for the summaries, past the longest name.
    int width = 0;
    for (const ToolCommand* c = ToolCommand::First(); c != nullptr; c = c->Next())
        width = std::max(width, static_cast<int>(std::strlen(c->name)));
    for (const ToolCommand* c = ToolCommand::First(); c != nullptr; c = c->Next())
        std::fprintf(out, "  %-*s  %s\n", width, c->name, c->summary);
    std::fprintf(out,
                 "\n'tavu-tool COMMAND --help' describes one command; 'tavu-tool --version' prints\n"
                 "the version.\n");
}

// What a command printed must all have gone out (a full disk, a file-size
// limit, a closed terminal): a listing cut short is no success.
int CheckOutput(int rc)
{
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return rc;
    const int error = errno;
    if (rc == 0) {
        std::fprintf(stderr, "tavu-tool: cannot write the output: %s\n",
                     error != 0 ? std::strerror(error) : "a write failed");
        rc = 1;
    }
    return rc;
}

}  // namespace

int main(int argc, char** argv)
{
    // Ctrl-C and SIGTERM end a command at once with 130 or 143 (the same
    // handlers keep SDL from taking the signals); a command with a loop of
    // its own asks for a grace and ends the loop itself.
    plat::TerminationSignal::Install(nullptr, 0, "tavu-tool");
    // A write past the file-size limit is reported as a failed write (with
    // "File too large"), not a silent death by SIGXFSZ.
    plat::TerminationSignal::IgnoreFileSizeLimit();
    // Run from a terminal or a script, a command reports on stderr and
    // never waits on a box.
    plat::MessageBoxService::SetTextOnly(true);
    // --help, -h and --version stand alone; every usage error gives its
    // reason, then the usage.
    auto usageError = [](const std::string& reason) {
        std::fprintf(stderr, "tavu-tool: %s\n", reason.c_str());
        Usage(stderr);
        return 2;
    };
    if (argc < 2)
        return usageError("a command is needed");
    const std::string first = argv[1];
    const bool help = first == "--help" || first == "-h" || first == "help";
    if ((help || first == "--version") && argc > 2)
        return usageError(CToolArgs::NotAlone(first, argv[2]));
    if (help) {
        Usage(stdout);
        return CheckOutput(0);
    }
    if (first == "--version") {
        std::printf("tavu-tool %s\n", TAVU_VERSION);
        return CheckOutput(0);
    }
    const ToolCommand* cmd = ToolCommand::Find(argv[1]);
    if (cmd == nullptr)
        return usageError((first[0] == '-' ? "unknown option '" : "unknown command '") + first + "'");
    int rc = CheckOutput(cmd->run(argc - 2, argv + 2));
    if (const int sig = plat::TerminationSignal::Requested()) {
        std::fprintf(stderr, "tavu-tool: ended by signal %d\n", sig);
        rc = plat::TerminationSignal::ExitCode();
    }
    plat::TerminationSignal::Done();
    return rc;
}
