// tavu-tool compile: compiles a boss's AI-script source exactly as the game
// does when it finds one (the compiled code "<source>.out" and the log
// "<source>.err" beside it), or prints a compiled-code file as source.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "ToolCommand.h"
#include "ai/MirelAIScript/AIScriptFormat.h"
#include "ai/MirelAIScript/CAICode.h"
#include "ai/MirelAIScript/CAIFileReader.h"
#include "ai/MirelAIScript/CAIScriptManager.h"

namespace {

const char USAGE[] =
    "usage: tavu-tool compile SOURCE.txt\n"
    "       tavu-tool compile --dump CODE.dat\n"
    "The first form writes SOURCE.txt.out (the compiled code) and SOURCE.txt.err\n"
    "(every line read and every error) and exits 0 when the source compiled.\n"
    "The second prints the patterns and commands of a compiled-code file (.dat\n"
    "or .out) as script source, one top-level command a line; the text\n"
    "compiles back into the same code.\n";

std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

int Dump(const char* path)
{
    CAIFileReader reader;
    if (!reader.Open(path)) {
        std::fprintf(stderr, "tavu-tool compile: cannot open %s\n", path);
        return 1;
    }
    CAICode code;
    if (!code.Load(reader)) {
        std::fprintf(stderr, "tavu-tool compile: %s is not a valid compiled-code file\n", path);
        return 1;
    }
    std::fputs(FormatAIScriptCode(code).c_str(), stdout);
    return 0;
}

int Compile(const char* source)
{
    // A manager of our own: the same compile-then-load path as the game's.
    CAIScriptManager manager;
    bool ok = manager.CompileFile(0, source);
    std::string err = std::string(source) + ".err";
    if (!ok) {
        std::vector<std::string> log = ReadLines(err);
        std::fprintf(stderr, "tavu-tool compile: %s did not compile (log in %s)\n", source, err.c_str());
        // The failing line and its messages are at the end of the log.
        size_t from = log.size() > 3 ? log.size() - 3 : 0;
        for (size_t i = from; i < log.size(); ++i)
            std::fprintf(stderr, "  %s\n", log[i].c_str());
        return 1;
    }
    const CAICode* code = manager.GetCode(0);
    const int patterns = code != nullptr ? code->Count() : 0;
    if (patterns == 0) {
        // Nothing a boss could run: an empty source is a mistake.
        std::remove((std::string(source) + ".out").c_str());
        std::fprintf(stderr, "tavu-tool compile: %s holds no pattern (log in %s)\n", source, err.c_str());
        return 1;
    }
    std::printf("%s: %d patterns compiled into %s.out\n", source, patterns, source);
    return 0;
}

int RunCompile(int argc, char** argv)
{
    if (argc == 1 && (std::strcmp(argv[0], "--help") == 0 || std::strcmp(argv[0], "-h") == 0)) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[0], "--dump") == 0)
        return Dump(argv[1]);
    if (argc == 1 && argv[0][0] != '-')
        return Compile(argv[0]);
    std::fputs(USAGE, stderr);
    return 2;
}

ToolCommand s_compile{"compile", "compile an AI-script source, or dump a compiled code", &RunCompile};

}  // namespace
