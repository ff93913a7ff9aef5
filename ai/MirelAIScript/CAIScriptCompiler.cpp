/*
 * Compiles script text line by line. CompileText drops blanks and splits at LF; ProcessLine logs
 * and lower-cases each line and routes it by the current section; pattern lines are gathered into
 * one joined text per pattern. FinishPattern parses that text into the pattern's block when the
 * next pattern opens or the source ends, maps an oversized number back to its source line and
 * test-saves the block. CompileScriptFile wraps this with reading the source file and writing the
 * compiled-code file.
 */
#include "ai/MirelAIScript/CAIScriptCompiler.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "ai/MirelAIScript/AIScriptAssert.h"
#include "ai/MirelAIScript/AIScriptNumber.h"
#include "ai/MirelAIScript/CAIBufferWriter.h"
#include "ai/MirelAIScript/CAICode.h"
#include "ai/MirelAIScript/CAIFileWriter.h"
#include "ai/MirelAIScript/CAIMessageLog.h"
#include "core/PrintableText.h"
#include "platform/host/HostPath.h"

namespace {

constexpr const char* kPatternCodeError = "PatternCode Error.";
constexpr const char* kProcessDataError = "Process Data Error.";

// A number beyond what its field holds, with the source line it stands on.
std::string NumberError(int line, const std::string& number)
{
    return "Number Error. (line " + std::to_string(line) + ": " + PrintableShort(number, 64) + " is out of range)";
}

// Lower-cases ASCII only, without regard to locale; bytes outside A-Z pass unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool CAIScriptCompiler::CompileText(const char* data, size_t size)
{
    std::string line;
    bool overlong = false;
    int lineNo = 1;
    // flush runs at each LF and once at the end. It records the line number for error messages and
    // resets the buffer and the overlong flag for the next line.
    auto flush = [&]() -> bool {
        m_nLine = lineNo;
        bool ok = true;
        if (overlong) {
            // The line does not fit: log what fits and refuse it.
            m_Log.AddLine(line);
            m_Log.AddLine(kProcessDataError);
            ok = false;
        } else if (!line.empty()) {
            // The line buffer holds a C string: a NUL byte ends its text.
            size_t nul = line.find('\0');
            if (nul != std::string::npos)
                line.resize(nul);
            if (!line.empty())
                ok = ProcessLine(line);
        }
        line.clear();
        overlong = false;
        return ok;
    };
    for (size_t i = 0; i < size; ++i) {
        char c = data[i];
        if (c == ' ' || c == '\t' || c == '\r')
            continue;
        if (c == '\n') {
            if (!flush())
                return false;
            // lineNo counts every LF, so numbers match the source even across empty or skipped
            // lines.
            ++lineNo;
            continue;
        }
        // Characters past kMaxLine are dropped, but the first 1023 are kept, so the log shows them
        // before the error.
        if (line.size() < kMaxLine)
            line += c;
        else
            overlong = true;
    }
    // This handles a last line with no trailing LF.
    if (!flush())
        return false;
    // The last open pattern is compiled only here.
    return FinishPattern();
}

bool CAIScriptCompiler::ProcessLine(std::string_view text)
{
    // The line is logged before lower-casing, so the log keeps the source's own case.
    std::string line(text);
    m_Log.AddLine(line);
    for (char& c : line)
        c = Lower(c);
    // A line shorter than two characters is compared only as far as it goes, so a lone "/" is not
    // a comment.
    if (line.compare(0, 2, "//") == 0)
        return true;
    if (!line.empty() && line[0] == '#') {
        if (ProcessSectionLine(line))
            return true;
        m_Log.AddLine("System Define Error.");
        return false;
    }
    switch (m_nSection) {
    case SECTION_HEADER:
        return true;
    case SECTION_INIT:
        return true;  // reserved: every line is accepted
    case SECTION_PATTERN:
        if (ProcessPatternLine(line))
            return true;
        m_Log.AddLine(kProcessDataError);
        return false;
    default:
        return false;  // before any marker, without a message
    }
}

bool CAIScriptCompiler::ProcessSectionLine(const std::string& line)
{
    if (line == "#mirelaiscriptfilesver1--")
        m_nSection = SECTION_HEADER;
    else if (line == "#initializinginformation--")
        m_nSection = SECTION_INIT;
    else if (line == "#patterndata--")
        m_nSection = SECTION_PATTERN;
    else
        return false;
    return true;
}

bool CAIScriptCompiler::ProcessPatternLine(const std::string& line)
{
    // A line that starts with a digit opens a new pattern; FinishPattern runs first, so the
    // previous pattern is compiled as soon as the next one begins.
    if (line[0] >= '0' && line[0] <= '9') {
        if (!FinishPattern())
            return false;
        size_t colon = line.find(':');
        if (colon == std::string::npos)
            return false;
        CAINumberCheck numbers;
        uint16_t number = static_cast<uint16_t>(AIScriptAtoi(line.substr(0, colon).c_str()));
        // A number that AllFit reports as not fitting fails the line before any pattern is added.
        if (!numbers.AllFit()) {
            m_Log.AddLine(NumberError(m_nLine, numbers.First()));
            return false;
        }
        // A duplicate pattern number fails without a message of its own; ProcessLine then logs the
        // data error.
        if (m_Code.FindPattern(number) != nullptr)
            return false;
        auto pattern = std::make_unique<CAIPattern>(number);
        CAIPattern* open = pattern.get();
        // The raw pointer is taken before the move, so the open pattern stays reachable once the
        // code owns it.
        m_Code.AddPattern(number, std::move(pattern));
        m_pPattern = open;
        // The text after the colon is the first piece, at offset 0: "3:abc" starts the joined text
        // as "abc".
        m_Joined.assign(line, colon + 1);
        m_PieceLines.assign(1, {0, m_nLine});
        return true;
    }
    if (m_pPattern == nullptr)
        return false;
    // Pieces are joined with no separator, and each start is recorded: a line-7 piece appended to
    // a 10-character text gets offset 10.
    m_PieceLines.push_back({m_Joined.size(), m_nLine});
    m_Joined += line;
    return true;
}

bool CAIScriptCompiler::FinishPattern()
{
    if (m_pPattern == nullptr)
        return true;
    CAIPattern* pattern = m_pPattern;
    // The open pattern is cleared before any return, so a pattern is never compiled twice.
    m_pPattern = nullptr;
    if (!AI_ASSERT(!m_PieceLines.empty(), "pbuflist", "mirelaiscriptcompiler"))
        return false;
    std::string text;
    // Swapping the joined text and the pieces out leaves the members empty for the next pattern.
    text.swap(m_Joined);
    std::vector<SPieceLine> pieces;
    pieces.swap(m_PieceLines);
    CAINumberCheck numbers;
    pattern->pCommandBlock = std::make_unique<CAICommandBlock>();
    // AllFit is checked after the parse as well, since an argument's number can fail even when
    // parsing succeeds.
    bool ok = pattern->pCommandBlock->Parse(text) && numbers.AllFit();
    if (!numbers.AllFit()) {
        // The line the number stands on: the last piece that starts at or
        // before it.
        int line = pieces.front().line;
        const char* at = numbers.FirstAt();
        if (at >= text.data() && at < text.data() + text.size())
            for (const SPieceLine& p : pieces)
                if (p.offset <= static_cast<size_t>(at - text.data()))
                    line = p.line;
        m_Log.AddLine(NumberError(line, numbers.First()));
    }
    if (ok) {
        // What is compiled must also be storable: too many commands in one
        // block or too deep a tree (operator chains add depth) are refused
        // here like any other bad pattern code.
        CAIBufferWriter probe;
        // The probe's bytes are thrown away; only whether Save succeeds matters.
        ok = pattern->Save(probe);
    }
    if (!ok) {
        // When a number failed, this message follows the Number Error line.
        m_Log.AddLine(kPatternCodeError);
        return false;
    }
    return true;
}

bool CompileScriptText(const char* data, size_t size, CAICode& code, CAIMessageLog& log)
{
    CAIScriptCompiler compiler(code, log);
    return compiler.CompileText(data, size);
}

bool CompileScriptFile(const char* sourcePath, const char* outputPath, CAIMessageLog* log, std::string* writeError)
{
    // Without a log there is nowhere to report, so nothing is done.
    if (log == nullptr)
        return false;
    if (sourcePath == nullptr || *sourcePath == '\0' || outputPath == nullptr || *outputPath == '\0') {
        log->AddLine("Invalid Filename.");
        return false;
    }
    CAICode code;
    std::FILE* in = std::fopen(plat::HostPath::ToHost(sourcePath).c_str(), "rb");
    if (in == nullptr) {
        log->AddLine("Cannot Open Script File.");
        return false;
    }
    std::vector<char> source;
    char chunk[65536];
    size_t n;
    // fread returns 0 both at end of file and on error, and ferror below tells the two apart.
    while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0)
        source.insert(source.end(), chunk, chunk + n);
    // A folder opens but does not read: it is no source either.
    const bool unreadable = std::ferror(in) != 0;
    std::fclose(in);
    if (unreadable) {
        log->AddLine("Cannot Open Script File.");
        return false;
    }

    // The output is opened only after a successful compile, so a failed compile leaves any earlier
    // output file untouched.
    if (!CompileScriptText(source.data(), source.size(), code, *log))
        return false;

    CAIFileWriter out;
    bool ok = out.Open(outputPath) && code.Save(out);
    // Close runs even when Open or Save failed, and it is evaluated first, so a failed flush also
    // fails the call.
    ok = out.Close() && ok;
    // writeError is set only when an errno was recorded; a Save that fails without a system error
    // leaves it unchanged.
    if (!ok && writeError != nullptr && out.LastError() != 0)
        *writeError = std::strerror(out.LastError());
    return ok;
}
