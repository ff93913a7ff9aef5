// tavu-tool: the modder's and tester's command.
#include <cstdio>
#include <cstring>

#include "ToolCommand.h"

namespace {

void Usage(std::FILE* out)
{
    std::fprintf(out, "usage: tavu-tool COMMAND [ARGS...]\n\ncommands:\n");
    for (const ToolCommand* c = ToolCommand::First(); c != nullptr; c = c->Next())
        std::fprintf(out, "  %-10s %s\n", c->name, c->summary);
    std::fprintf(out, "\n'tavu-tool COMMAND --help' describes one command.\n");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        Usage(stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "help") == 0) {
        Usage(stdout);
        return 0;
    }
    const ToolCommand* cmd = ToolCommand::Find(argv[1]);
    if (cmd == nullptr) {
        std::fprintf(stderr, "tavu-tool: unknown command '%s'\n", argv[1]);
        Usage(stderr);
        return 2;
    }
    return cmd->run(argc - 2, argv + 2);
}
