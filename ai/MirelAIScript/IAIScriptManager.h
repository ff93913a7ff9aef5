#pragma once
// The script manager's interface: compiled codes by slot number.
#include <cstddef>
#include <cstdint>

class CAICode;

class IAIScriptManager {
public:
    // Compiles "<source>" into "<source>.out" (log in "<source>.err") and
    // loads the output into the slot.
    virtual bool CompileFile(uint16_t slot, const char* sourcePath) = 0;
    virtual bool LoadCodeFile(uint16_t slot, const char* path) = 0;
    virtual bool LoadCodeMemory(uint16_t slot, const void* buffer, size_t size) = 0;
    virtual CAICode* GetCode(uint16_t slot) = 0;
    virtual bool ReleaseCode(uint16_t slot) = 0;
    virtual int GetCodeCount() = 0;

protected:
    ~IAIScriptManager() = default;
};

// The game's manager, created before main and never destroyed.
extern IAIScriptManager* g_pAIScriptManager;
IAIScriptManager* CreateAIScriptManager();
void DestroyAIScriptManager(IAIScriptManager* manager);
