/*
 * Implements the boss test harness. It registers the test boss class with a script descriptor for
 * slot BOSS_SLOT and loads the boss sprite set. It gives each test a scratch program folder and
 * writes script source or compiled files there. It also creates initialised bosses at a seeded
 * random state. SetUp and TearDown both release the slot's code, so no compiled code passes from
 * one test to the next.
 */
#include "BossBaseFixture.h"

#include <filesystem>
#include <fstream>

#include "ai/MirelAIScript/CAICode.h"
#include "ai/MirelAIScript/CAIFileWriter.h"
#include "ai/MirelAIScript/CAIMessageLog.h"
#include "ai/MirelAIScript/CAIScriptCompiler.h"
#include "ai/MirelAIScript/IAIScriptManager.h"
#include "ai/StdRandom.h"

IMPLEMENT_RTCLASS(CTestBoss, CIEBoss)

int CTestBoss::s_nInstances = 0;
const SBossScript CTestBoss::s_Script = {BOSS_SLOT, "TestBoss", 40, true, &CTestBoss::s_nInstances};

namespace {

const char* kMarkers = "#MirelAIScriptFilesVer1--\n#PatternData--\n";

// The file number comes from difficulty plus one when two players play. Difficulty 1 with two
// players gives n = 2, which names source TestBoss3.txt and compiled file 42.
int FileNumber(const CTestStage& stage, bool compiled)
{
    const int n = stage.difficulty + (stage.onePlayer ? 0 : 1);
    return compiled ? 40 + n : n + 1;
}

}  // namespace

void BossBaseTest::SetUp()
{
    EnemyTest::SetUp();
    // The boss walks by its own steps: its walking frames carry no motion.
    CTestFighterSet set = fighterSet;
    // Walk motion is zeroed so a boss moves only by the steps its script commands.
    set.walk = 0;
    set.depthWalk = 0;
    pack->Put("Spr\\boss.spr", set.Build());
    spr->LoadSpr(spr->SetOf(BOSS_TYPE), "Spr\\boss.spr");
    std::filesystem::create_directories(scratch / "res");
    folder = scratch.folder();
    stage->folder = folder;
    CTestBoss::s_nInstances = 0;
    // The instance count and the slot are reset before any boss is made, so the tests can compare
    // them against 0 and 1.
    g_pAIScriptManager->ReleaseCode(BOSS_SLOT);
}

void BossBaseTest::TearDown()
{
    EnemyTest::TearDown();
    g_pAIScriptManager->ReleaseCode(BOSS_SLOT);
}

void BossBaseTest::WriteSource(const std::string& patterns)
{
    std::ofstream out(folder + "TestBoss" + std::to_string(FileNumber(*stage, false)) + ".txt", std::ios::binary);
    out << kMarkers << patterns;
}

void BossBaseTest::WriteCompiled(const std::string& patterns)
{
    const std::string text = kMarkers + patterns;
    CAICode code;
    CAIMessageLog log;
    // The text is compiled in memory here, and no source is written. A boss made after this can
    // only load the compiled file.
    ASSERT_TRUE(CompileScriptText(text.data(), text.size(), code, log)) << patterns;
    CAIFileWriter w;
    ASSERT_TRUE(w.Open((folder + "res/" + std::to_string(FileNumber(*stage, true)) + ".dat").c_str()));
    ASSERT_TRUE(code.Save(w));
    ASSERT_TRUE(w.Close());
}

CTestBoss* BossBaseTest::MakeBoss(float x, float y)
{
    // Returns null when the entity cannot be created. The cast holds because the class asked for
    // is CTestBoss.
    auto* b = static_cast<CTestBoss*>(em->CreateEntity(&CTestBoss::classCTestBoss, 0));
    if (b == nullptr)
        return nullptr;
    b->SetType(BOSS_TYPE);
    b->m_fX = x;
    b->m_fY = y;
    b->Init(0);
    // The generator is seeded after Init, so whatever Init draws, the test's own draws start from
    // seed 1.
    StdSrand(1);
    return b;
}

void BossBaseTest::Strike(CIEBoss* boss, CIUnit* attacker, int32_t id, int16_t power)
{
    CIUnit::DeliverBlow(boss, attacker, id, power, 5);
}
