#pragma once
// The AI-script compiler: turns a script source into a compiled code,
// writing every processed line and every error into a message log.
//
// Source: lines end at LF; blanks, tabs and CR are dropped wherever they
// stand; empty lines are skipped; every other line is logged as it stands
// and then lower-cased.  "//" starts a comment line, "#" a section marker
// ("#mirelaiscriptfilesver1--", "#initializinginformation--",
// "#patterndata--").  In the pattern data a line "N:code" opens pattern N
// and any other line continues the pattern opened last.  A number beyond
// what its field holds (AIScriptNumber.h), a pattern's or an argument's,
// fails its line or its pattern, and the log names the source line it
// stands on: "Number Error. (line 5: 99999999999 is out of range)".
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CAICode;
class CAIMessageLog;
class CAIPattern;

class CAIScriptCompiler {
public:
    // A source line holds at most this many characters after blanks are
    // dropped.
    static constexpr size_t kMaxLine = 1023;

    enum ESection { SECTION_NONE = 0, SECTION_HEADER = 1, SECTION_INIT = 2, SECTION_PATTERN = 3 };

    CAIScriptCompiler(CAICode& code, CAIMessageLog& log) : m_Code(code), m_Log(log) {}

    // Processes a whole source held in memory, finishing the last pattern.
    bool CompileText(const char* data, size_t size);

    // One source line with blanks already dropped.
    bool ProcessLine(std::string_view line);
    // Finishes the open pattern (at the end of the source).
    bool FinishPattern();

private:
    bool ProcessSectionLine(const std::string& line);
    bool ProcessPatternLine(const std::string& line);

    // Where a piece of the open pattern's code starts in the joined text,
    // and the source line it came from (1 = the first).
    struct SPieceLine {
        size_t offset;
        int line;
    };

    int m_nSection = SECTION_NONE;
    CAICode& m_Code;
    CAIMessageLog& m_Log;
    int m_nLine = 0;                       // the source line being processed
    CAIPattern* m_pPattern = nullptr;      // the open pattern
    std::string m_Joined;                  // its code pieces, joined in line order
    std::vector<SPieceLine> m_PieceLines;  // one per piece
};

// Compiles the source file and writes the compiled-code file; the log gets
// the lines and the errors.  False (and no output) when the compilation
// failed, and false too when the output could not be written (then, when
// given, *writeError holds the system's words).
bool CompileScriptFile(const char* sourcePath, const char* outputPath, CAIMessageLog* log,
                       std::string* writeError = nullptr);
// Compiles a source held in memory into code (tests, tools, fuzzing).
bool CompileScriptText(const char* data, size_t size, CAICode& code, CAIMessageLog& log);
