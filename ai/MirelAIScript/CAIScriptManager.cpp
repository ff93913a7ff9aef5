/*
 * Keeps compiled codes by slot number. CompileFile compiles a source into a ".out" file beside it,
 * writes the message log to a ".err" file, then loads the output into the slot. The Load functions
 * read compiled code from a file or a memory buffer, and a slot gets a code only through a
 * successful load.
 */
#include "ai/MirelAIScript/CAIScriptManager.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "ai/MirelAIScript/CAIFileReader.h"
#include "ai/MirelAIScript/CAIMemoryReader.h"
#include "ai/MirelAIScript/CAIMessageLog.h"
#include "ai/MirelAIScript/CAIScriptCompiler.h"
#include "platform/host/HostPath.h"

// The global manager is created during the static initialization of this file.
IAIScriptManager* g_pAIScriptManager = CreateAIScriptManager();

IAIScriptManager* CreateAIScriptManager() { return new CAIScriptManager; }

void DestroyAIScriptManager(IAIScriptManager* manager) { delete static_cast<CAIScriptManager*>(manager); }

bool CAIScriptManager::CompileFile(uint16_t slot, const char* sourcePath)
{
    if (sourcePath == nullptr)
        sourcePath = "";
    // A null path becomes empty, giving the output path ".out"; CompileScriptFile then refuses the
    // empty source path and logs "Invalid Filename.".
    std::string outputPath = std::string(sourcePath) + ".out";
    CAIMessageLog log;
    std::string outError;
    bool compiled = CompileScriptFile(sourcePath, outputPath.c_str(), &log, &outError);
    // Only the output's error is kept here; an error writing the log below is recorded only when
    // this is empty.
    m_strWriteError = outError.empty() ? "" : outputPath + ": " + outError;

    // The log goes beside the source; a log that cannot be written is
    // ignored by the game (WriteError tells).
    if (*sourcePath != '\0') {
        std::string errPath = plat::HostPath::ToHost(std::string(sourcePath) + ".err");
        int error = 0;
        if (std::FILE* err = std::fopen(errPath.c_str(), "wb")) {
            char line[1024];
            // GetLine drains the log, and any line of 1024 characters or more is cut to 1023.
            while (log.GetLine(line, sizeof line))
                if (std::fprintf(err, "%s\r\n", line) < 0 && error == 0)
                    error = errno;
            if (std::fclose(err) != 0 && error == 0)
                error = errno;
        } else {
            error = errno;
        }
        if (error != 0 && m_strWriteError.empty())
            m_strWriteError = std::string(sourcePath) + ".err: " + std::strerror(error);
    }
    if (!compiled)
        return false;
    // The file just written is read back, so the slot gets exactly what the file holds.
    return LoadCodeFile(slot, outputPath.c_str());
}

bool CAIScriptManager::LoadCode(uint16_t slot, CAIReader& reader)
{
    auto code = std::make_unique<CAICode>();
    if (!code->Load(reader))
        return false;
    // emplace never replaces: loading into an occupied slot still returns true, and the new code
    // is dropped.
    m_Codes.emplace(slot, std::move(code));  // an occupied slot keeps its code
    return true;
}

bool CAIScriptManager::LoadCodeFile(uint16_t slot, const char* path)
{
    CAIFileReader reader;
    if (!reader.Open(path))
        return false;
    bool ok = LoadCode(slot, reader);
    reader.Close();
    return ok;
}

bool CAIScriptManager::LoadCodeMemory(uint16_t slot, const void* buffer, size_t size)
{
    CAIMemoryReader reader(buffer, size);
    return LoadCode(slot, reader);
}

CAICode* CAIScriptManager::GetCode(uint16_t slot)
{
    auto it = m_Codes.find(slot);
    return it != m_Codes.end() ? it->second.get() : nullptr;
}

// Returns true only if the slot held a code, and that code is destroyed with its map entry.
bool CAIScriptManager::ReleaseCode(uint16_t slot) { return m_Codes.erase(slot) != 0; }
