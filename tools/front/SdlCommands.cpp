// The commands that need SDL (a window, the sound device) live in
// tavu-tool-sdl beside this program, so that every other command starts
// without loading the media libraries: these hand the process over to it.
#include <cstdio>
#include <string>
#include <vector>

#include "ToolCommand.h"
#include "platform/host/HostPath.h"
#include "platform/host/ProcessExec.h"

namespace {

int Forward(const char* command, int argc, char** argv)
{
    const std::string path = plat::HostPath::ProgramFolder() + "tavu-tool-sdl";
    std::vector<std::string> args{"tavu-tool", command};
    for (int i = 0; i < argc; ++i)
        args.emplace_back(argv[i]);
    std::fflush(stdout);
    const std::string why = plat::ProcessExec::Replace(path, args);
    std::fprintf(stderr, "tavu-tool %s: cannot start %s: %s\n", command, path.c_str(), why.c_str());
    return 1;
}

int RunPlay(int argc, char** argv) { return Forward("play", argc, argv); }
int RunDisplayDemo(int argc, char** argv) { return Forward("display-demo", argc, argv); }

ToolCommand s_play{"play", "play a music file (FILE.mp3 or PACK.pk2:PATH) through the game's player", &RunPlay};
ToolCommand s_displayDemo{"display-demo", "open the display and show a test pattern with text", &RunDisplayDemo};

}  // namespace
