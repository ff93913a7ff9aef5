#pragma once
// The script manager: the codes the game has loaded, one per slot.  A slot
// already holding a code keeps it when another is loaded into it.
#include <map>
#include <memory>
#include <string>

#include "ai/MirelAIScript/CAICode.h"
#include "ai/MirelAIScript/IAIScriptManager.h"

class CAIReader;

class CAIScriptManager final : public IAIScriptManager {
public:
    bool CompileFile(uint16_t slot, const char* sourcePath) override;
    bool LoadCodeFile(uint16_t slot, const char* path) override;
    bool LoadCodeMemory(uint16_t slot, const void* buffer, size_t size) override;
    CAICode* GetCode(uint16_t slot) override;
    bool ReleaseCode(uint16_t slot) override;
    int GetCodeCount() override { return static_cast<int>(m_Codes.size()); }
    // After CompileFile: the compiled code or the log that could not be
    // written whole ("Boss1.txt.err: File too large"), "" when both were.
    // The game goes on without them; the tool fails.
    const std::string& WriteError() const { return m_strWriteError; }

private:
    bool LoadCode(uint16_t slot, CAIReader& reader);

    std::map<uint16_t, std::unique_ptr<CAICode>> m_Codes;
    std::string m_strWriteError;
};
