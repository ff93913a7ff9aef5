#pragma once
// Set-up shared by the fuzz targets that run a scene over a file of the
// program folder: the arenas, the settings and run state, a program folder
// of the run's own under the runtime folder, the pack the scene's sprite set
// comes from, the sprite manager and the canvas the scene draws on.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/CMemory.h"
#include "core/GamePackFiles.h"
#include "game/CGGameManager.h"
#include "game/CGMissionCfg.h"
#include "platform/dialog/MessageBox.h"
#include "platform/host/HostFile.h"
#include "platform/host/HostPath.h"
#include "sprites/CGSprManager.h"
#include "tools/lib/pack/CBytesFileManager.h"

inline void SetUpSceneFuzz(const char* name, CBytesFileManager& pack)
{
    plat::MessageBoxService::SetHeadlessAnswer(plat::IDYES);
    g_Memory.Init();
    new CGGameManager;
    new CGMissionCfg;
    g_pGameManager->Init();
    std::random_device rd;
    g_pGameManager->m_szPath = plat::HostPath::RuntimeFolder() + name + "_" + std::to_string(rd()) + "_";
    g_pPackFile = &pack;
    new CGSprManager;
    g_pSprManager->ResetSprList();
}

// What a scene target keeps from one input to the next: the pack and a
// 640x480 canvas.
struct SSceneFuzzState {
    CBytesFileManager pack;
    std::vector<uint16_t> canvas = std::vector<uint16_t>(640 * 480);
};

// The target's state, set up on the first call: SetUpSceneFuzz, and the
// scene's sprite set put into the pack at setPath, made by makeSet.
inline SSceneFuzzState& SceneFuzzState(const char* name, const char* setPath, std::vector<uint8_t> (*makeSet)())
{
    static SSceneFuzzState* s = nullptr;
    if (s == nullptr) {
        s = new SSceneFuzzState;
        SetUpSceneFuzz(name, s->pack);
        s->pack.Put(setPath, makeSet());
    }
    return *s;
}

// The input as the whole file at path.
inline void WriteFuzzFile(const std::string& path, const uint8_t* data, std::size_t size)
{
    plat::HostFile f;
    if (f.Open(path, plat::HostFile::Mode::Create) && size > 0)
        f.WriteAt(0, data, size);
}
