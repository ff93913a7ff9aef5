#pragma once
// Shared helpers of the AI-script tests: compiling sources held in memory,
// the bytes of a code, the assertion boxes shown, and the files of a test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ai/MirelAIScript/AIScriptFormat.h"
#include "ai/MirelAIScript/CAIBufferWriter.h"
#include "ai/MirelAIScript/CAICode.h"
#include "ai/MirelAIScript/CAIMemoryReader.h"
#include "ai/MirelAIScript/CAIMessageLog.h"
#include "ai/MirelAIScript/CAIScriptCompiler.h"
#include "platform/dialog/MessageBox.h"
#include "platform/dialog/Platform.h"
#include "tests/support/ScratchDir.h"

namespace aitest {

inline const char* kHeader = "#MirelAIScriptFilesVer1--\n#PatternData--\n";

struct Compiled {
    bool ok = false;
    std::unique_ptr<CAICode> code = std::make_unique<CAICode>();
    std::vector<std::string> log;
};

// Compiles a whole source.
inline Compiled CompileSource(const std::string& source)
{
    Compiled c;
    CAIMessageLog log;
    c.ok = CompileScriptText(source.data(), source.size(), *c.code, log);
    c.log.assign(log.Lines().begin(), log.Lines().end());
    return c;
}

// Compiles pattern lines after the standard markers.
inline Compiled CompilePatterns(const std::string& patterns) { return CompileSource(kHeader + patterns); }

inline std::string Bytes(const CAICode& code)
{
    CAIBufferWriter w;
    EXPECT_TRUE(code.Save(w));
    return w.Data();
}

inline bool LoadBytes(const std::string& bytes, CAICode& code)
{
    CAIMemoryReader r(bytes.data(), bytes.size());
    return code.Load(r);
}

// The source form of one pattern's commands, "(a)(b)".
inline std::string PatternText(const CAICode& code, uint16_t number)
{
    const CAIPattern* p = code.FindPattern(number);
    if (p == nullptr || !p->pCommandBlock)
        return "<none>";
    std::string s;
    p->pCommandBlock->FormatGroups(s);
    return s;
}

// Little-endian byte builders for hand-made compiled files.
inline void PutU8(std::string& s, uint8_t v) { s += static_cast<char>(v); }
inline void PutU16(std::string& s, uint16_t v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
inline void PutU32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline std::string FileHeader(uint32_t patterns)
{
    std::string s;
    PutU32(s, 8);
    s += "TavuCode";
    PutU32(s, patterns);
    return s;
}

// The expressions of the ASSERT boxes shown since the last ClearBoxes.
inline std::vector<std::string> AssertBoxes()
{
    std::vector<std::string> out;
    for (const auto& box : plat::MessageBoxService::Record()) {
        if (box.caption != "ASSERT")
            continue;
        // "문장 : <expression> \n"
        const std::string key = "문장 : ";
        size_t at = box.text.find(key);
        size_t end = at == std::string::npos ? at : box.text.find(" \n", at);
        out.push_back(at == std::string::npos ? box.text : box.text.substr(at + key.size(), end - at - key.size()));
    }
    return out;
}

inline void ClearBoxes()
{
    plat::Platform::Force(plat::Backend::Headless);
    plat::MessageBoxService::SetHeadlessAnswer(plat::IDYES);
    plat::MessageBoxService::ClearRecord();
}

// A fixture's files, in a scratch folder of its own (PREFIX names it),
// written and read whole.
class ScratchFiles {
protected:
    explicit ScratchFiles(const std::string& prefix) : m_scratch(prefix) {}
    std::string PathOf(const std::string& name) { return (m_dir / name).string(); }
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(PathOf(name), std::ios::binary) << text;
    }
    std::string Read(const std::string& name)
    {
        std::ifstream in(PathOf(name), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    ScratchDir m_scratch;
    const std::filesystem::path m_dir = m_scratch.path;
};

}  // namespace aitest
