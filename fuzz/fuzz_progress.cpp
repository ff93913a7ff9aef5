// Any bytes as the progress file "Ovlt.ssv": the reader takes a number or
// leaves the value as it was, never changes the file, and the chapter select
// built on it shows and lets the players reach only chapters that exist.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/CMemory.h"
#include "core/GamePackFiles.h"
#include "display/CGMessage.h"
#include "display/SSurfaceDesc.h"
#include "fuzz/driver/SceneFuzzSetup.h"
#include "game/CGGameManager.h"
#include "game/CGMissionCfg.h"
#include "game/CPWorldSelect.h"
#include "game/CProgressFile.h"
#include "platform/dialog/MessageBox.h"
#include "platform/host/HostFile.h"
#include "platform/host/HostPath.h"
#include "sprites/CGSprManager.h"
#include "tools/lib/pack/CBytesFileManager.h"
#include "tools/lib/sprites/CSelectSprites.h"

namespace {

SSceneFuzzState& State()
{
    return SceneFuzzState("fuzz_progress", "SPR\\EIF\\savemenu.spr", &CSelectSprites::SaveMenu);
}

std::vector<uint8_t> Read(const std::string& path)
{
    plat::HostFile f;
    std::vector<uint8_t> bytes;
    if (f.Open(path, plat::HostFile::Mode::Read)) {
        bytes.resize(f.Size());
        bytes.resize(f.ReadAt(0, bytes.data(), bytes.size()));
    }
    return bytes;
}

void Key(int scan)
{
    if (g_pMessage == nullptr)
        return;
    SInputEvent e;
    e.byKind = IE_KEYBOARD;
    e.wCode = 1;
    e.nValue = scan;
    g_pMessage->PostEvent(e);
}

}  // namespace

void TavuFuzzSeeds(std::vector<std::string>& seeds)
{
    for (const char* s : {"0", "526344", "1539", "-1", "  771", "99999999999999999999", "abc", "+7x", ""})
        seeds.emplace_back(s);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SSceneFuzzState& s = State();
    const std::string file = CProgressFile::ProgramFolderPath();
    WriteFuzzFile(file, data, size);

    uint32_t expected = 0x5A5A5A5A;
    const bool number = CProgressFile::Parse(data, size, expected);

    g_BlockMemory.Reset();
    g_pMissionCfg->m_dwProgress = 0x5A5A5A5A;
    g_pGameManager->m_nDifficulty = static_cast<int16_t>(size % 3);
    CPWorldSelect* scene = new CPWorldSelect;
    if (scene == nullptr)
        std::abort();
    scene->Init();
    // The value read, or the one before; the file as it was.
    if (g_pMissionCfg->m_dwProgress != expected || (!number && expected != 0x5A5A5A5A))
        std::abort();
    const int last = g_pMissionCfg->m_nChapter;
    if (last < 0 || last >= CPWorldSelect::CHAPTERS)
        std::abort();
    if (Read(file) != std::vector<uint8_t>(data, data + size))
        std::abort();

    // Moves from the input's bytes (player 1's left and right), a confirm,
    // and the pictures of every state drawn on the way up to the leaving step.
    g_pCanvas = s.canvas.data();
    g_nCanvasPitch = 1280;
    for (size_t i = 0; i < size && i < 32; ++i)
        Key(data[i] & 1 ? 77 : 75);
    Key(28);
    int drawn = -1;
    for (int step = 0; step < 400 && scene->m_nState < CPWorldSelect::ST_LEAVE; ++step) {
        scene->Act();
        if (scene->m_nState != drawn) {
            scene->Draw(0);
            drawn = scene->m_nState;
        }
        if (scene->m_nSelect < 0 || scene->m_nSelect > last)
            std::abort();
    }
    g_pCanvas = nullptr;
    if (scene->m_nState != CPWorldSelect::ST_LEAVE)
        std::abort();
    if (g_pMessage != nullptr)
        g_pMessage->ClearEvents();
    delete scene;
    g_pSprManager->ReleaseSceneSets();
    g_SceneMemory.Clear();
    std::remove(file.c_str());
    return 0;
}
