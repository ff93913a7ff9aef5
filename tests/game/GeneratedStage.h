#pragma once
// A stage of the generated data set in the mission scene with its real
// heroes, stage script and props: the pack files in memory (the data set
// without its music and movies), the program-folder files (the bosses'
// scripts) in a scratch folder of the test's own.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "core/CUnitParam.h"
#include "core/GamePackFiles.h"
#include "entities/EntityTypes.h"
#include "entities/heroes/CIPlayer.h"
#include "game/CPMission.h"
#include "tests/support/ScratchDir.h"
#include "tools/lib/dataset-texts/DataSetModule.h"
#include "tools/lib/pack/CBytesFileManager.h"

class CStageDataWriter final : public DataSetWriter {
public:
    CStageDataWriter(CBytesFileManager& pack, std::string folder) : m_Pack(pack), m_Folder(std::move(folder)) {}
    bool AddMain(const std::string& packPath, const std::vector<uint8_t>& bytes) override
    {
        m_Pack.Put(packPath, bytes);
        return true;
    }
    bool AddMusic(const std::string&, const std::vector<uint8_t>&) override { return true; }
    bool AddDiskFile(const std::string& relPath, const std::vector<uint8_t>& bytes) override
    {
        std::string rel = relPath;
        for (char& c : rel)
            if (c == '\\')
                c = '/';
        const std::filesystem::path p = std::filesystem::path(m_Folder) / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return true;
    }
    std::string OutDir() const override { return m_Folder; }
    std::string TempDir() override { return m_Folder + "tmp/"; }

private:
    CBytesFileManager& m_Pack;
    std::string m_Folder;
};

// The generated files, made once for every test of the process (the
// generator writes the same bytes on every run): the pack's entries, and a
// folder of the program-folder files that each test copies into its own.
struct SGeneratedStageFiles {
    CBytesFileManager pack;
    ScratchDir folder{"tavu-generated-stage-files-"};
    std::string failed;  // the module that could not be built, if any

    static const SGeneratedStageFiles& Get()
    {
        static const SGeneratedStageFiles files;
        return files;
    }

private:
    SGeneratedStageFiles()
    {
        CStageDataWriter out(pack, folder.folder());
        for (const DataSetModule* m = DataSetModule::First(); m != nullptr && failed.empty(); m = m->Next()) {
            const std::string name = m->name;
            if (name != "music" && name != "movies" && !m->build(out))
                failed = name;
        }
    }
};

class GeneratedStage : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        scratch = std::make_unique<ScratchDir>("tavu-generated-stage-");
        folder = scratch->str() + "/";
        const SGeneratedStageFiles& files = SGeneratedStageFiles::Get();
        ASSERT_EQ(files.failed, "") << "a module of the data set was not built";
        for (const auto& [path, bytes] : files.pack.Files())
            pack.Put(path, bytes);
        std::filesystem::copy(files.folder.path, scratch->path, std::filesystem::copy_options::recursive);
        savedPack = MakeStageServices(&pack);
        g_pGameManager->m_nDifficulty = 1;
        g_pGameManager->m_szPath = folder;
        g_pMissionCfg->m_nChapter = 8;  // no progress is saved
        for (int i = 0; i < 2; ++i) {
            g_pMissionCfg->m_Player[i].m_nType = i == 0 ? ETT_BRASK : ETT_VELMARON;
            g_pMissionCfg->ResetPlayerInfo(i);
        }
        plat::MessageBoxService::ClearRecord();
    }
    void TearDown() override
    {
        for (const auto& box : plat::MessageBoxService::Record())
            ADD_FAILURE() << "box: " << box.caption << ": " << box.text;
        ShellTest::TearDown();
        g_pPackFile = savedPack;
        ResetUnitParams();
        scratch.reset();
    }
    // The stage with one player, entered as the chapter select enters it.
    CPMission* Start(int stage)
    {
        g_pMissionCfg->m_nStage = static_cast<int16_t>(stage);
        g_pMissionCfg->m_bOnePlayer = 1;
        g_GameProc.ChangeProcess(&CPMission::classCPMission);
        g_GameProc.SwitchProcess();
        return g_pMission;
    }
    template <class F>
    void ForEach(const CHandleList& list, F f)
    {
        for (CHandleNode* n = list.Head(); n != nullptr; n = n->next)
            if (CIEntity* e = g_pEntityManager->GetEntity(n->value))
                f(e);
    }
    // The first hero of the stage, or null.
    CIPlayer* Hero() const
    {
        CHandleNode* n = g_pMission != nullptr ? g_pMission->m_PlayerList.Head() : nullptr;
        CIEntity* e = n != nullptr ? g_pEntityManager->GetEntity(n->value) : nullptr;
        return e != nullptr && e->GetClass()->IsKindOf(&CIPlayer::classCIPlayer) ? static_cast<CIPlayer*>(e) : nullptr;
    }
    // The walking keys (a bit for each button) that take a hero toward
    // another fighter: sideways while more than reach pixels from it, up
    // or down while more than lines off its floor line.
    static int KeysToward(const CIEntity* h, const CIEntity* to, float reach, float lines)
    {
        const float dx = to->m_fX - h->m_fX, dz = to->m_fFloorY - h->m_fFloorY;
        int held = 0;
        if (std::fabs(dx) > reach)
            held |= 1 << (dx < 0 ? BTN_LEFT : BTN_RIGHT);
        if (std::fabs(dz) > lines)
            held |= 1 << (dz < 0 ? BTN_UP : BTN_DOWN);
        return held;
    }
    // A button as the interface hands it on: the key message, and the held
    // key the hero's walking reads.
    static void Key(CIPlayer* h, int button, bool down)
    {
        SMessage m{};
        m.m_nMsg = MSG_KEY + button;
        m.m_wArg = down ? 1 : 0;
        h->OnMessage(&m);
        h->m_bKeyDown[button] = down ? 1 : 0;
    }
    // Asks the stage script to skip a dialogue page, as Space does.
    static void SkipPage()
    {
        SMessage k{};
        k.m_nMsg = MSG_KEY_DOWN;
        g_pMission->OnMessage(&k);
    }

    CBytesFileManager pack;
    IFileManager* savedPack = nullptr;
    std::unique_ptr<ScratchDir> scratch;
    std::string folder;  // the program folder, with its separator
};
