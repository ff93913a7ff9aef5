#pragma once
// A started shell over the generated data set (without its music and
// movies): the main pack in memory, the program-folder files (the bosses'
// scripts) in a scratch folder of the test's own, Normal, one player, and
// the stage's mission scene started through the game object.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "core/CUnitParam.h"
#include "core/GamePackFiles.h"
#include "game/CPMission.h"
#include "tests/support/ScratchDir.h"
#include "tools/lib/CBytesFileManager.h"
#include "tools/lib/DataSetModule.h"

// Writes the data set's pack files into an in-memory pack and its plain
// files under a folder.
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

class GeneratedStageTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        scratch = std::make_unique<ScratchDir>("tavu-stage-");
        folder = scratch->str() + "/";
        CStageDataWriter out(pack, folder);
        for (const DataSetModule* m = DataSetModule::First(); m != nullptr; m = m->Next()) {
            const std::string name = m->name;
            if (name != "music" && name != "movies") {
                ASSERT_TRUE(m->build(out)) << name;
            }
        }
        savedPack = MakeStageServices(&pack);
        g_pGameManager->m_nDifficulty = 1;
        g_pGameManager->m_szPath = folder;
        g_pMissionCfg->m_nChapter = 8;  // no progress is saved
        for (int i = 0; i < 2; ++i) {
            g_pMissionCfg->m_Player[i].m_nType = i + 1;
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
    // The mission scene of a stage index, one player.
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

    CBytesFileManager pack;
    IFileManager* savedPack = nullptr;
    std::unique_ptr<ScratchDir> scratch;
    std::string folder;
};
