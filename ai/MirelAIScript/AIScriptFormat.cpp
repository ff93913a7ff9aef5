/*
 * Writes a compiled code back as source: a header with the pattern count and two marker lines,
 * then each pattern's key and its top-level commands, one bracketed command per indented line.
 */
#include "ai/MirelAIScript/AIScriptFormat.h"

#include "ai/MirelAIScript/CAICode.h"

std::string FormatAIScriptCommand(const CAICommand& command)
{
    std::string s;
    command.Format(s);
    return s;
}

std::string FormatAIScriptCode(const CAICode& code)
{
    std::string out = "// " + std::to_string(code.Count()) + " patterns\n#mirelaiscriptfilesver1--\n#patterndata--\n";
    for (const auto& [key, pattern] : code.Patterns()) {
        // A key that differs from the pattern's own number only adds a comment line; the key is
        // still what gets written.
        if (pattern->m_nNumber != key)
            out += "// the record " + std::to_string(key) + " holds pattern number " +
                   std::to_string(pattern->m_nNumber) + "\n";
        out += std::to_string(key) + ":\n";
        if (!pattern->pCommandBlock)
            continue;
        for (const auto& command : pattern->pCommandBlock->commandlist)
            out += "    (" + FormatAIScriptCommand(*command) + ")\n";
    }
    return out;
}
