// tavu-tool compile: compiles a boss's AI-script source exactly as the game
// does when it finds one (the compiled code "<source>.out" and the log
// "<source>.err" beside it), or prints a compiled-code file as source.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "ReadableFile.h"
#include "ToolArgs.h"
#include "ToolCommand.h"
#include "ai/MirelAIScript/AIScriptFormat.h"
#include "ai/MirelAIScript/CAICode.h"
#include "ai/MirelAIScript/CAIFileReader.h"
#include "ai/MirelAIScript/CAIScriptManager.h"
#include "ai/MirelAIScript/SAICommandKeyword.h"
#include "ai/MirelAIScript/SAIConditionKeyword.h"
#include "core/PrintableText.h"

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

// Whether a word written as "(word:" is a command or a condition of the
// language (conditions have three letters).
bool IsScriptKeyword(std::string_view word)
{
    for (int i = 0; i < g_nAICommandKeywords; ++i)
        if (word == g_AICommandKeywords[i].name)
            return true;
    if (word.size() != 3)
        return false;
    for (int i = 0; i < g_nAIConditionKeywords; ++i)
        if (word == std::string_view(g_AIConditionKeywords[i].name, strnlen(g_AIConditionKeywords[i].name, 4)))
            return true;
    return false;
}

// The first "(word:" of the source's pattern lines that the language does
// not know, and its line (1 = the first); false when every word is known.
// Lines are read as the compiler reads them: blanks dropped, letters made
// small, "//" lines passed over, and only the pattern section looked at.
bool FindUnknownWord(const std::vector<std::string>& lines, std::string* word, size_t* lineNo)
{
    bool patterns = false;
    for (size_t n = 0; n < lines.size(); ++n) {
        std::string text;
        for (char c : lines[n])
            if (c != ' ' && c != '\t' && c != '\r')
                text += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (!text.empty() && text[0] == '#')
            patterns = text == "#patterndata--";
        if (!patterns || text.compare(0, 2, "//") == 0 || text[0] == '#')
            continue;
        for (size_t at = text.find('('); at != std::string::npos; at = text.find('(', at + 1)) {
            const size_t end = text.find_first_of("():,", at + 1);
            if (end == std::string::npos || text[end] != ':' || end == at + 1)
                continue;
            const std::string w = text.substr(at + 1, end - at - 1);
            if (!IsScriptKeyword(w)) {
                *word = w;
                *lineNo = n + 1;
                return true;
            }
        }
    }
    return false;
}

int Dump(const char* path)
{
    CAIFileReader reader;
    if (const std::string why = WhyUnreadable(path); !why.empty() || !reader.Open(path)) {
        std::fprintf(stderr, "tavu-tool compile: cannot open %s: %s\n", path,
                     why.empty() ? "it does not open" : why.c_str());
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
    // No source at all: said here, without a log file beside a name that
    // is not there.
    std::error_code ec;
    if (!std::filesystem::exists(source, ec)) {
        std::fprintf(stderr, "tavu-tool compile: cannot open %s: %s\n", source,
                     ec ? ec.message().c_str() : std::strerror(ENOENT));
        return 1;
    }
    // A manager of our own: the same compile-then-load path as the game's.
    CAIScriptManager manager;
    bool ok = manager.CompileFile(0, source);
    std::string err = std::string(source) + ".err";
    if (!manager.WriteError().empty()) {
        std::fprintf(stderr, "tavu-tool compile: cannot write %s\n", manager.WriteError().c_str());
        return 1;
    }
    if (!ok) {
        std::vector<std::string> log = ReadLines(err);
        std::fprintf(stderr, "tavu-tool compile: %s did not compile (log in %s)\n", source, err.c_str());
        // The log's last line read is where the compiler stopped, which can
        // be the start of the pattern after the bad one: name the word.
        std::string word;
        size_t lineNo = 0;
        if (FindUnknownWord(ReadLines(source), &word, &lineNo))
            std::fprintf(stderr, "  %s:%zu: unknown word '%s'\n", source, lineNo, PrintableShort(word, 64).c_str());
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
    std::string dump;
    CToolArgs args("tavu-tool compile", USAGE);
    args.Text("--dump", &dump);
    if (const int rc = args.Parse(argc, argv); rc >= 0)
        return rc;
    if (args.Given("--dump") && args.Words().empty())
        return Dump(dump.c_str());
    if (!args.Given("--dump") && args.Words().size() == 1)
        return Compile(args.Words()[0].c_str());
    return args.UsageError(args.Words().empty() ? "SOURCE.txt (or --dump CODE.dat) is missing" : "one file only");
}

ToolCommand s_compile{"compile", "compile an AI-script source, or dump a compiled code", &RunCompile};

}  // namespace
